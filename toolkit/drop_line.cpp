#include "toolkit/drop_line.h"

#include "toolkit/feedback_effect.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

const SceneObject* rootOf(const Res<Template>& _tpl) { return _tpl && _tpl->root ? _tpl->root.get() : nullptr; }

// Enough for the clones that leave in one frame, so that leaving never allocates in play.
constexpr std::size_t kLeavingAtOnce = 16;

// A colour cycle picks its colour at creation, which a clone back from the pool does not go
// through again: it picks the next one here, as a new clone would.
void recolour(SceneObject& _object) {
    if (auto* cycle = _object.getComponent<ColorCycle>()) cycle->onCreate();
    for (auto& child : _object.children()) recolour(*child);
}

} // namespace

DropPool::DropPool(World& _world, const SceneObject& _original, std::size_t _iReady)
    : m_pool(_world, _original) {
    m_arLeaving.reserve(std::max(_iReady, kLeavingAtOnce));
    // Clones made ahead take their colours when they come into play, so the cycle stays as it was.
    const int nextColour = ColorCycle::s_iNext;
    for (std::size_t i = 0; i < _iReady; ++i) m_arLeaving.emplace_back(&m_pool.take());
    ColorCycle::s_iNext = nextColour;
    settle();
}

SceneObject& DropPool::take(glm::vec3 _v3Pos) {
    const bool reused = m_pool.parkedCount() > 0;
    SceneObject& clone = GameObjectExtensions::take(m_pool, nullptr, _v3Pos, glm::quat(1, 0, 0, 0));
    if (reused) recolour(clone);
    return clone;
}

void DropPool::leave(SceneObject& _clone) { m_arLeaving.emplace_back(&_clone); }

void DropPool::settle() {
    for (auto& clone : m_arLeaving)
        if (clone) m_pool.give(*clone);
    m_arLeaving.clear();
}

void measureDropLine(const BoxCollider& _box, glm::vec3& _v3Left, float& _fWidth) {
    const Transform& t = _box.object().transform();
    const glm::vec3 p = t.position();
    _fWidth = t.localScale().x * _box.size().x;
    _v3Left = glm::vec3(p.x - 0.5f * _fWidth, p.y, p.z);
}

Rigidbody* dropOnLine(World& _world, glm::vec3 _v3Left, float _fWidth, const std::vector<Res<Template>>& _arPrefabs,
                      float _fMaxSpin, float _fPush) {
    Random& random = _world.random();
    const glm::vec3 at = _v3Left + glm::vec3(random.range(0.0f, _fWidth), 0.0f, 0.0f);
    if (_arPrefabs.empty()) return nullptr;
    const SceneObject* tpl = rootOf(_arPrefabs[static_cast<std::size_t>(random.range(0, static_cast<int>(_arPrefabs.size())))]);
    if (!tpl || !tpl->getComponent<Rigidbody>()) return nullptr;
    SceneObject* clone = GameObjectExtensions::instantiate(nullptr, tpl, nullptr, at, glm::quat(1, 0, 0, 0));
    auto* body = clone->getComponent<Rigidbody>();
    body->addTorque(glm::vec3(0, 0, 1) * random.range(-_fMaxSpin, _fMaxSpin), ForceMode::Force);
    body->addForce(glm::vec3(0, -1, 0) * _fPush, ForceMode::Impulse);
    return body;
}

void reportDropSetup(const Component& _owner, std::string_view _type, const BoxCollider* _box,
                     const std::vector<Res<Template>>& _arPrefabs) {
    const std::string path = _owner.object().path();
    if (!_box) logError(fmt::format("{}: {}.m_boxColSpawner: missing", path, _type));
    if (_arPrefabs.empty()) logError(fmt::format("{}: {}.m_arPrefabs: empty", path, _type));
    for (std::size_t i = 0; i < _arPrefabs.size(); ++i) {
        const SceneObject* tpl = rootOf(_arPrefabs[i]);
        if (!tpl || !tpl->getComponent<Rigidbody>())
            logError(fmt::format("{}: {}.m_arPrefabs[{}]: needs a template with a Rigidbody", path, _type, i));
    }
}

float curveBlend(float _fFrom, float _fTo, const Curve& _curve, float _fT) {
    const float c = std::clamp(_curve.evaluate(_fT), 0.0f, 1.0f);
    return _fFrom + (_fTo - _fFrom) * c;
}

} // namespace yb
