#pragma once
// Particle effects, simulated on the CPU each frame with scaled time (a time scale of 0
// freezes them). The renderer draws particles() as camera-facing quads with `texture` and
// `blend`; nothing here touches the GPU.
//
// Emission follows the effect's clock, which runs from 0 to `duration` and wraps when looping:
// `rateOverTime` particles per second plus each burst once per cycle. Emitter shapes are given
// in the emitter's local space; the cone and box emit along local +z (the emitter's forward),
// the circle lies in the local x-y plane.
#include "engine/core/component.h"
#include "engine/particles/ranges.h"

#include <array>
#include <memory>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace yb {

enum class EmitterShape { Point, Sphere, Cone, Box, Circle };
enum class SimulationSpace { World, Local };
enum class ParticleBlend { Alpha, Additive };

inline auto enumNames(EmitterShape) {
    return std::array<std::string_view, 5>{"point", "sphere", "cone", "box", "circle"};
}
inline auto enumNames(SimulationSpace) { return std::array<std::string_view, 2>{"world", "local"}; }
inline auto enumNames(ParticleBlend) { return std::array<std::string_view, 2>{"alpha", "additive"}; }

struct Burst {
    float time = 0; // seconds into each cycle of the effect's clock
    int count = 0;

    void visit(FieldVisitor& v) {
        v.field("time", time);
        v.field("count", count);
    }
};

struct EmitterShapeSettings {
    EmitterShape type = EmitterShape::Cone;
    float radius = 1;        // sphere, cone base, circle; 0 emits from the centre
    float angle = 25;        // cone half-angle, degrees
    glm::vec3 boxSize{1};    // box edge lengths

    void visit(FieldVisitor& v) {
        v.field("type", type);
        v.field("radius", radius);
        v.field("angle", angle);
        v.field("boxSize", boxSize);
    }
};

// One live particle as the renderer sees it.
struct Particle {
    glm::vec3 position{0}; // world space, refreshed every frame
    float size = 1;        // world units, edge of the quad
    Color color;           // start colour times colour over life; alpha included
    float rotation = 0;    // degrees about the view axis

    // Simulation state.
    glm::vec3 simPosition{0}; // in the simulation space
    glm::vec3 velocity{0};    // units per second, in the simulation space
    float age = 0;            // seconds
    float lifetime = 1;       // seconds, > 0
    float startSize = 1;
    Color startColor;
    float rotationSpeed = 0;  // degrees per second
};

// A white, soft-edged round dot: the texture of particles that name none. Shared for the run.
std::shared_ptr<Picture> softDot();

class ParticleSystem final : public Behaviour {
    YB_COMPONENT(ParticleSystem)
public:
    // --- Settings (scene fields) ------------------------------------------------------------
    float duration = 5;     // seconds of one cycle of the effect's clock
    bool looping = true;
    bool playOnAwake = true; // plays whenever the object becomes active
    float rateOverTime = 10; // particles per second; scripts may change it while playing
    std::vector<Burst> bursts;
    FloatRange startLifetime{5, 5}; // seconds
    FloatRange startSpeed{5, 5};    // units per second, along the shape's direction
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0}; // degrees
    FloatRange rotationSpeed{0, 0}; // degrees per second
    ColorRange startColor;
    Curve sizeOverLifetime = Curve::constant(1); // multiplies the start size; time 0..1 of life
    ColorGradient colorOverLifetime;              // multiplies the start colour
    float gravityModifier = 0; // times 9.81 units/s^2 downwards (world -y)
    EmitterShapeSettings shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000; // emission beyond this is dropped
    Res<Picture> texture;    // drawn on every particle; absent draws plain quads
    ParticleBlend blend = ParticleBlend::Alpha;

    void visit(FieldVisitor& v) override;

    // --- Operations -----------------------------------------------------------------------
    // Starts emitting from the beginning of the clock. Live particles stay.
    void play();
    // Stops emitting; live particles finish their lives.
    void stop();
    // Removes every live particle; emission goes on if playing.
    void clear();
    // Emitting: from play() until stop(), or until a non-looping cycle has ended and its last
    // particle has died.
    bool isPlaying() const { return m_playing; }
    // Emits `count` particles now (respecting maxParticles), whether playing or not.
    void emit(int count);

    // What the renderer draws. Valid until the next frame step or operation on this effect.
    const std::vector<Particle>& particles() const { return m_particles; }
    // The picture on every particle: `texture`, or softDot() when it names none.
    Res<Picture> drawnTexture() const;
    // Seconds into the current cycle of the effect's clock.
    float clockTime() const { return m_clock; }

    // One simulation step of `dt` seconds; the per-frame step calls it with the scaled step.
    void simulate(float dt);

    void onPrepare() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    void emitOne();
    void emitOverInterval(float from, float to);
    void ageAndMove(float dt);
    void refreshWorldPositions();

    std::vector<Particle> m_particles;
    float m_clock = 0;        // seconds into the current cycle
    float m_rateCarry = 0;    // fractional particles owed by rateOverTime
    bool m_playing = false;
    bool m_emitting = false;  // false once a non-looping cycle has run out
};

} // namespace yb
