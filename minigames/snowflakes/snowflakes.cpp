#include "minigames/snowflakes/snowflakes.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace yb {

// --- FlakeSpawner ----------------------------------------------------------------------------

void FlakeSpawner::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_boxCol", m_boxCol);
    v.field("v3SpawnAreaOrigin", v3SpawnAreaOrigin);
    v.field("v3SpawnAreaSize", v3SpawnAreaSize);
    v.field("m_fRandomRotation", m_fRandomRotation);
    v.field("m_spawnableSnowFlake", m_spawnableSnowFlake);
    v.field("m_fSpawnDelay", m_fSpawnDelay);
    v.field("m_iFlakesAhead", m_iFlakesAhead);
}

void FlakeSpawner::onCreate() {
    TLBehaviour::onCreate();
    // Without these the round would run with an empty window and no word why.
    if (!m_boxCol) {
        logError(fmt::format("{}: FlakeSpawner: m_boxCol names no box collider", object().path()));
        return;
    }
    if (!prefab())
        logError(fmt::format("{}: FlakeSpawner: m_spawnableSnowFlake is not a template with a Spawnable",
                             object().path()));
    const Transform& t = object().transform();
    const glm::vec3 size = m_boxCol->size();
    // The box's centre offset plays no part: the area starts at the object's own point.
    v3SpawnAreaOrigin = t.transformPoint(-size * 0.5f);
    const glm::vec3 scale = t.lossyScale();
    v3SpawnAreaSize = t.rotation() * size;
    v3SpawnAreaSize.x *= scale.x;
    v3SpawnAreaSize.y *= scale.y;
    cloneFlakesAhead();
    startRoutine(spawnNext());
}

void FlakeSpawner::cloneFlakesAhead() {
    m_pool.reset();
    const Spawnable* flake = prefab();
    if (!flake) return;
    const SceneObject& original = flake->object();
    m_tplPooled = m_spawnableSnowFlake;
    m_pool = std::make_unique<Pool>(world(), original);
    const auto ahead = static_cast<std::size_t>(std::max(m_iFlakesAhead, 0));
    // Assembled and readied but not brought to life: each comes to life when it spawns, as a new
    // clone would, at the top level.
    world().reserveChildren(nullptr, ahead);
    for (std::size_t i = 0; i < ahead; ++i) {
        SceneObject& clone = world().instantiate(original, nullptr, false);
        world().prepare(clone);
        m_pool->give(clone);
    }
    m_liFlakes.reserve(ahead);
}

void FlakeSpawner::spawnRandom() {
    const float angle = world().random().range(-m_fRandomRotation, m_fRandomRotation);
    const glm::vec3 position = v3RandomPos();
    if (m_pool && prefab()) takeFlake(position, glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
}

void FlakeSpawner::giveBackWiped() {
    std::erase_if(m_liFlakes, [this](const Ref<Spawnable>& flake) {
        if (!flake) return true;
        if (flake->object().activeSelf()) return false;
        m_pool->give(flake->object());
        return true;
    });
}

void FlakeSpawner::takeFlake(glm::vec3 _v3Position, glm::quat _quat) {
    giveBackWiped();
    SceneObject& object = GameObjectExtensions::take(*m_pool, nullptr, _v3Position, _quat);
    Spawnable& flake = *object.getComponent<Spawnable>();
    if (flake.isCreated()) {
        // A wiped one has its template's values again: what the creation step derives from them
        // (the target, the lengths of the shows) and where its tweens stand are a new one's again.
        flake.onCreate();
        for (auto* tweens : {&flake.m_arTweens, &flake.m_arTweensDespawn})
            for (auto& t : *tweens)
                if (t) t->resetToBeginning();
    }
    world().bringToLife(object); // one cloned ahead is still inert
    // Switched off at the end of its despawn show, not destroyed, so it can be given back.
    flake.m_bDestroyAfterDespawn = false;
    if (object.activeInHierarchy()) flake.spawnDelayCallback(true);
    m_liFlakes.emplace_back(&flake);
}

glm::vec3 FlakeSpawner::v3RandomPos() {
    const float r1 = world().random().range(0.0f, 1.0f);
    const float r2 = world().random().range(0.0f, 1.0f);
    return v3SpawnAreaOrigin + glm::vec3(r1 * v3SpawnAreaSize.x, r2 * v3SpawnAreaSize.y, v3SpawnAreaSize.z);
}

Routine FlakeSpawner::spawnNext() {
    for (;;) {
        co_await wait::seconds(m_fSpawnDelay);
        spawnRandom();
    }
}

const Spawnable* FlakeSpawner::prefab() const {
    return m_spawnableSnowFlake && m_spawnableSnowFlake->root ? m_spawnableSnowFlake->root->getComponent<Spawnable>()
                                                              : nullptr;
}

// --- FlakeToucher ----------------------------------------------------------------------------

void FlakeToucher::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMaskFloor", m_layerMaskFloor);
    v.field("m_iScore", m_iScore);
    v.field("m_fScore", m_fScore);
    v.field("m_specialEffectScore", m_specialEffectScore);
}

void FlakeToucher::onFrame() {
    const Input& input = world().service<Input>();
    const GameMode* mode = GameMode::instance.get();
    if (!mode || mode->eGameMode() != GameState::Running || !input.pointerHeld() || !m_cam ||
        uiHoldsPointer(world()))
        return;
    const Ray ray = m_cam->screenPointToRay(input.pointerPosition());
    auto hit = Physics::of(world()).raycast(ray, std::numeric_limits<float>::infinity(),
                                            static_cast<LayerMask>(m_layerMaskFloor));
    if (!hit) return;
    SceneObject* parent = hit->collider->object().parent();
    Spawnable* flake = parent ? parent->getComponent<Spawnable>() : nullptr;
    if (!flake) return;
    // A flake fading out is still under a held finger; without its collider it counts once.
    hit->collider->setEnabled(false);
    flake->despawn(nullptr); // as the flake is set up to end: a spawner's own is switched off
    if (addScore() && m_specialEffectScore) {
        m_specialEffectScore->object().transform().setPosition(parent->transform().position());
        m_specialEffectScore->play();
    }
}

bool FlakeToucher::addScore() {
    m_fScore += 0.16f;
    if (m_fScore <= 1.0f) return false;
    m_fScore -= 1.0f;
    if (auto* mode = GameMode::current<GameModeHighscore>()) mode->addScore(m_iScore);
    return true;
}

} // namespace yb
