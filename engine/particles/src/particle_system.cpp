/*
 * Runs a particle effect on the CPU. Each frame onFrame() passes the world's time step to
 * simulate(), which ages and moves the live particles, then advances the clock and emits for the
 * time it covered, and last derives the world positions from the simulated ones. Two flags steer
 * this: m_emitting lets the clock run, while m_playing stays set after a non-looping cycle until
 * the last particle is gone. New particles take their start from the emitter shape and the world's
 * random generator.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

namespace yb {
namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make a looping clock spin through many wraps per frame.
constexpr float kMinDuration = 1e-3f;

struct Spawn {
    glm::vec3 position;
    glm::vec3 direction; // unit
};

// Picks a start point and a unit direction in the emitter's local space; emitOne() applies the
// speed and, for world simulation, the transform.
Spawn spawnFromShape(const EmitterShapeSettings& s, Random& rnd) {
    switch (s.type) {
    case EmitterShape::Point:
        return {glm::vec3(0), rnd.onUnitSphere()};
    case EmitterShape::Sphere: {
        glm::vec3 dir = rnd.onUnitSphere();
        // The cube root spreads points evenly through the volume.
        return {dir * (s.radius * std::cbrt(rnd.value())), dir};
    }
    case EmitterShape::Cone: {
        float phi = rnd.range(0.f, glm::two_pi<float>());
        // The square root spreads points evenly over the disc: a quarter of the draws fall below
        // 0.25 and land within half the radius, which is a quarter of the area.
        float frac = std::sqrt(rnd.value());
        // Points further out on the base lean further out, up to the half-angle at the rim.
        float theta = glm::radians(s.angle) * frac;
        glm::vec3 around{std::cos(phi), std::sin(phi), 0};
        return {around * (s.radius * frac),
                glm::vec3(around.x * std::sin(theta), around.y * std::sin(theta), std::cos(theta))};
    }
    case EmitterShape::Box:
        return {glm::vec3(rnd.range(-0.5f, 0.5f), rnd.range(-0.5f, 0.5f), rnd.range(-0.5f, 0.5f)) * s.boxSize,
                glm::vec3(0, 0, 1)};
    case EmitterShape::Circle: {
        float phi = rnd.range(0.f, glm::two_pi<float>());
        glm::vec3 around{std::cos(phi), std::sin(phi), 0};
        return {around * (s.radius * std::sqrt(rnd.value())), around};
    }
    }
    // Reached only when the type holds a value outside the enumerators.
    return {glm::vec3(0), glm::vec3(0, 0, 1)};
}

} // namespace

std::shared_ptr<Picture> softDot() {
    // Built on the first call; later calls share the same picture.
    static const std::shared_ptr<Picture> dot = [] {
        constexpr int kSide = 32;
        auto p = std::make_shared<Picture>();
        p->width = p->height = kSide;
        p->rgba.reserve(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Pixel centres mapped to -1..1: column 0 gives -0.96875 and column 31 gives
                // 0.96875, so the dot is symmetric.
                const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                // Full in the middle, falling smoothly to nothing at the rim.
                const float fall = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
                // The factor 1.6 with the cap gives a solid core, opaque while fall is above about
                // 0.79. At fall 0.5 alpha is 0.4, stored as 102.
                const float alpha = std::min(1.0f, 1.6f * fall * fall);
                p->rgba.insert(p->rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255))});
            }
        p->revision = 1;
        return p;
    }();
    return dot;
}

Res<Picture> ParticleSystem::drawnTexture() const {
    return texture ? texture : Res<Picture>(softDot());
}

void ParticleSystem::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("duration", duration);
    v.field("looping", looping);
    v.field("playOnAwake", playOnAwake);
    v.field("rateOverTime", rateOverTime);
    v.field("bursts", bursts);
    v.field("startLifetime", startLifetime);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startRotation", startRotation);
    v.field("rotationSpeed", rotationSpeed);
    v.field("startColor", startColor);
    v.field("sizeOverLifetime", sizeOverLifetime);
    v.field("colorOverLifetime", colorOverLifetime);
    v.field("gravityModifier", gravityModifier);
    v.field("shape", shape);
    v.field("simulationSpace", simulationSpace);
    v.field("maxParticles", maxParticles);
    v.field("texture", texture);
    v.field("blend", blend);
    v.op("play", [this] { play(); });
    v.op("stop", [this] { stop(); });
    v.op("clear", [this] { clear(); });
}

void ParticleSystem::play() {
    m_clock = 0;
    // Drops the fraction owed from an earlier run, so each start emits on the same schedule.
    m_rateCarry = 0;
    m_playing = true;
    m_emitting = true;
}

void ParticleSystem::stop() {
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::clear() { m_particles.clear(); }

// Room for the most that may live at once, so that even the first emission of an effect made
// ahead allocates nothing in play.
void ParticleSystem::onPrepare() { m_particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0))); }

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    // A hidden effect should not come back mid-flight when its object is shown again.
    stop();
    clear();
}

void ParticleSystem::onFrame() { simulate(world().time().dt); }

// Particles are aged before new ones are emitted, so a newborn is first shown at its spawn point
// with age 0. A negative dt counts as 0, which emits nothing but still refreshes the world
// positions.
void ParticleSystem::simulate(float dt) {
    dt = std::max(dt, 0.f);
    ageAndMove(dt);
    if (m_emitting) {
        float cycle = std::max(duration, kMinDuration);
        float left = dt;
        // Splits the step at cycle ends so that each piece lies within one cycle. With a looping
        // duration of 1, a clock at 0.9 and dt 0.3, it emits over 0.9 to 1.0, wraps, then emits
        // over 0 to 0.2.
        while (left > 0 && m_emitting) {
            float step = std::min(left, cycle - m_clock);
            emitOverInterval(m_clock, m_clock + step);
            m_clock += step;
            left -= step;
            if (m_clock >= cycle) {
                if (looping) m_clock = 0;
                else m_emitting = false;
            }
        }
    }
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
    refreshWorldPositions();
}

// Carries the fraction between steps so that low rates still emit: at 10 per second and steps of
// 0.016 s each step adds 0.16, and the seventh reaches 1.12, emits one and keeps 0.12. Bursts
// match from `from` up to but not including `to`, so one on the border of two steps fires once.
void ParticleSystem::emitOverInterval(float from, float to) {
    m_rateCarry += std::max(rateOverTime, 0.f) * (to - from);
    int count = static_cast<int>(m_rateCarry);
    m_rateCarry -= static_cast<float>(count);
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to) count += b.count;
    emit(count);
}

void ParticleSystem::emit(int count) {
    // Negative when maxParticles was lowered below the live count; then nothing is emitted and the
    // live particles stay.
    int room = std::max(maxParticles, 0) - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    // A maximum raised in play takes its room here, once.
    if (count > 0 && m_particles.capacity() < static_cast<std::size_t>(maxParticles))
        m_particles.reserve(static_cast<std::size_t>(maxParticles));
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    Random& rnd = world().random();
    Spawn s = spawnFromShape(shape, rnd);
    Particle p;
    // The floor keeps age / lifetime in ageAndMove() from dividing by zero.
    p.lifetime = std::max(startLifetime.sample(rnd), 1e-4f);
    float speed = startSpeed.sample(rnd);
    p.startSize = startSize.sample(rnd);
    p.rotation = startRotation.sample(rnd);
    p.rotationSpeed = rotationSpeed.sample(rnd);
    p.startColor = startColor.sample(rnd);
    if (simulationSpace == SimulationSpace::World) {
        // World particles take the emitter's transform once, at birth, so later moves of the
        // emitter leave them behind.
        p.simPosition = transform().transformPoint(s.position);
        p.velocity = transform().transformDirection(s.direction) * speed;
    } else {
        p.simPosition = s.position;
        p.velocity = s.direction * speed;
    }
    // ageAndMove() has already run in this step, so the look at life 0 is set here.
    p.size = p.startSize * sizeOverLifetime.evaluate(0);
    p.color = p.startColor * colorOverLifetime.evaluate(0);
    m_particles.push_back(p);
}

void ParticleSystem::ageAndMove(float dt) {
    for (Particle& p : m_particles) p.age += dt;
    // Removing the dead first keeps life below 1 for the curves evaluated further down.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (dt <= 0) return;
    glm::vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Gravity is a world direction; turning it into local space makes particles of a rotated
    // emitter still fall along world -y.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().inverseTransformVector(gravity);
    for (Particle& p : m_particles) {
        // Velocity changes before position, so the move uses the new speed: from rest, with
        // modifier 1 and dt 0.1, it becomes -0.981 and the particle drops 0.0981.
        p.velocity += gravity * dt;
        p.simPosition += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        float life = p.age / p.lifetime;
        p.size = p.startSize * sizeOverLifetime.evaluate(life);
        p.color = p.startColor * colorOverLifetime.evaluate(life);
    }
}

void ParticleSystem::refreshWorldPositions() {
    if (simulationSpace == SimulationSpace::World) {
        for (Particle& p : m_particles) p.position = p.simPosition;
        return;
    }
    // Local particles ride along with the emitter even while time stands still.
    glm::mat4 toWorld = transform().localToWorld();
    for (Particle& p : m_particles) p.position = glm::vec3(toWorld * glm::vec4(p.simPosition, 1));
}

} // namespace yb
