/*
 * Plays each layer's current state against a clock and writes the result to the animated objects.
 * The per-frame step goes through advance to advanceLayer, which moves clip time, fires the events
 * passed, follows next states and then calls applyPose. Switching state happens in enter alone: it
 * sets the clock and binds the clip's paths to objects, and applyPose relies on those bindings
 * matching the clip's curves and tracks index for index. Playback holds positions into layers, and
 * event handlers may call play in the middle of a step, which the entry counter reveals.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {
namespace {

// Clips shorter than this do not loop: a looping clip of (nearly) no length would wrap
// endlessly within one step.
constexpr double kMinLoopLength = 1e-4;
// States that end at once and name a next state can hand on this many times in one step.
constexpr int kMaxHops = 8;

const std::string kNoState;

// A looping state whose clip is below the minimum length is treated as one that does not loop: it
// plays once, then holds or moves on.
bool loops(const AnimatorState& s) { return s.loop && s.clip.effectiveLength() >= kMinLoopLength; }

bool isRotation(AnimProperty p) {
    return p == AnimProperty::RotationX || p == AnimProperty::RotationY || p == AnimProperty::RotationZ;
}

} // namespace

void Animator::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("layers", layers);
}

void Animator::onCreate() { ensurePlayback(); }

void Animator::onFrame() { advance(world().time().dt); }

void Animator::ensurePlayback() {
    std::size_t old = m_playback.size();
    if (old >= layers.size()) return;
    // Sized for all layers first, since enter and applyPose index into it. A layer without states
    // keeps state -1, meaning nothing to play.
    m_playback.resize(layers.size());
    for (std::size_t li = old; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        if (layer.states.empty()) continue;
        int state = layer.defaultState.empty() ? 0 : findState(static_cast<int>(li), layer.defaultState);
        if (state < 0) {
            logError(fmt::format("Animator on '{}': default state '{}' not found, using '{}'",
                                 object().path(), layer.defaultState, layer.states.front().name));
            state = 0;
        }
        enter(static_cast<int>(li), state, 0);
        applyPose(static_cast<int>(li));
    }
}

int Animator::findState(int layer, std::string_view name) const {
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::play(std::string_view state, int layer, float normalisedTime) {
    ensurePlayback();
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) {
        logError(fmt::format("Animator on '{}': no layer {}", object().path(), layer));
        return;
    }
    int index = findState(layer, state);
    if (index < 0) {
        logError(fmt::format("Animator on '{}': no state '{}' on layer {}", object().path(), state, layer));
        return;
    }
    const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(index)];
    double nt = std::max(normalisedTime, 0.f);
    if (!loops(s)) nt = std::min(nt, 1.0);
    enter(layer, index, nt);
    applyPose(layer);
}

const std::string& Animator::currentState(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_playback.size()) return kNoState;
    const Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    if (pb.state < 0) return kNoState;
    return layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(pb.state)].name;
}

float Animator::normalisedTime(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_playback.size()) return 0;
    const Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    if (pb.state < 0) return 0;
    const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(pb.state)];
    double length = s.clip.effectiveLength();
    if (length <= 0) return pb.finished ? 1.f : 0.f;
    return static_cast<float>(static_cast<double>(pb.passes) + pb.time / length);
}

void Animator::enter(int layer, int state, double normalisedTime) {
    Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    double length = s.clip.effectiveLength();
    pb.state = state;
    pb.passes = static_cast<long>(std::floor(normalisedTime));
    // The whole part counts passes and the fraction places the clock: 2.5 on a 2-second clip gives
    // 2 passes and 1 second.
    pb.time = (normalisedTime - static_cast<double>(pb.passes)) * length;
    // Position 1 was just split into one pass at time 0, which would show the first pose instead
    // of the last.
    if (!loops(s) && pb.passes > 0) { // normalised time 1 of a state that does not loop: its end
        pb.passes = 0;
        pb.time = length;
    }
    // A clip of no length is left unfinished here so that advanceLayer still fires its events at
    // time 0 before ending it.
    pb.finished = !loops(s) && length > 0 && pb.time >= length;
    pb.next = s.next.empty() ? -1 : findState(layer, s.next);
    if (!s.next.empty() && pb.next < 0)
        logError(fmt::format("Animator on '{}': state '{}' names missing next state '{}'", object().path(), s.name,
                             s.next));
    // Re-entering the same state counts too, so fireEvents notices a handler that restarts the
    // current state, which comparing state indices would miss.
    ++pb.entries;
    bindTargets(pb, s);
}

void Animator::bindTargets(Playback& pb, const AnimatorState& state) {
    auto missing = [&](const std::string& path) {
        logError(fmt::format("Animator on '{}': state '{}' animates missing object '{}'", object().path(),
                             state.name, path));
    };
    // Curves that share a path share one target, so applyPose reads and writes that transform once
    // for all of them. Clearing also drops the Euler angles remembered for the previous state.
    pb.targets.clear();
    pb.curveTarget.clear();
    for (const PropertyCurve& c : state.clip.curves) {
        auto same = std::find_if(pb.targets.begin(), pb.targets.end(),
                                 [&](const CurveTarget& t) { return t.path == c.path; });
        if (same != pb.targets.end()) {
            pb.curveTarget.push_back(same->transform ? static_cast<int>(same - pb.targets.begin()) : -1);
            continue;
        }
        SceneObject* o = resolve(c.path);
        if (!o) missing(c.path);
        // A missing path is kept as an empty target, so further curves on it are skipped without
        // another error line.
        pb.targets.push_back({c.path, o ? &o->transform() : nullptr});
        pb.curveTarget.push_back(o ? static_cast<int>(pb.targets.size() - 1) : -1);
    }
    pb.activityTargets.clear();
    for (const ActivityTrack& a : state.clip.activity) {
        SceneObject* o = resolve(a.path);
        if (!o) missing(a.path);
        pb.activityTargets.emplace_back(o);
    }
}

SceneObject* Animator::resolve(const std::string& path) const {
    return path.empty() ? &object() : object().findChild(path);
}

void Animator::advance(float dt) {
    ensurePlayback();
    for (std::size_t li = 0; li < m_playback.size(); ++li) advanceLayer(static_cast<int>(li), dt);
}

void Animator::advanceLayer(int layer, float dt) {
    Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    double left = std::max(dt, 0.f); // scaled seconds still to play in this step
    // The hop limit stops states of no length that name each other from spinning forever; time
    // left after it is dropped.
    for (int hop = 0; hop < kMaxHops && pb.state >= 0; ++hop) {
        const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(pb.state)];
        double speed = std::max(s.speed, 0.f);
        double length = s.clip.effectiveLength();
        if (!pb.finished) {
            if (left <= 0 || speed <= 0) break;
            double to = pb.time + left * speed;
            if (loops(s)) {
                // Each full pass fires events up to and including its end. With length 0.5, time
                // 0.4 and 0.7 clip seconds to add, `to` is 1.1: two passes complete and the clock
                // stops at 0.1.
                for (; to >= length; to -= length) {
                    // False means a handler entered a state and play already set its clock and
                    // pose; going on would overwrite them.
                    if (!fireEvents(layer, pb.time, length, true)) return;
                    pb.time = 0;
                    ++pb.passes;
                }
                // The end is left out because the next step starts from it; including it would
                // fire an event at that time twice.
                if (!fireEvents(layer, pb.time, to, false)) return;
                pb.time = to;
                break;
            }
            double end = std::min(to, length);
            if (!fireEvents(layer, pb.time, end, to >= length)) return;
            pb.time = end;
            if (to < length) break;
            pb.finished = true;
            // Converts the overshoot back to scaled seconds for the next state, which has its own
            // speed: 0.3 clip seconds at speed 2 leave 0.15.
            left = (to - length) / speed;
        }
        if (pb.next < 0) break;
        enter(layer, pb.next, 0);
    }
    applyPose(layer);
}

bool Animator::fireEvents(int layer, double from, double to, bool closed) {
    Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(pb.state)];
    std::vector<AnimationEvent> due; // copies: a handler may change this animator's data
    for (const AnimationEvent& e : s.clip.events)
        if (e.time >= from && (e.time < to || (closed && e.time <= to))) due.push_back(e);
    // Stable, so events at equal times fire in the order listed.
    std::stable_sort(due.begin(), due.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    unsigned entry = pb.entries;
    for (const AnimationEvent& e : due) {
        invokeEvent(e);
        // Events still due belong to the entry just left and are dropped.
        if (pb.entries != entry) return false;
    }
    return true;
}

void Animator::invokeEvent(const AnimationEvent& event) {
    SceneObject* target = resolve(event.path);
    if (target) {
        auto dot = event.operation.find('.');
        if (dot != std::string::npos) {
            Component* c = target->componentByTypeName(std::string_view(event.operation).substr(0, dot));
            if (c && invokeOperation(*c, std::string_view(event.operation).substr(dot + 1))) return;
        } else {
            for (const auto& c : target->components())
                if (invokeOperation(*c, event.operation)) return;
        }
    }
    logError(fmt::format("Animator on '{}': event '{}' found no operation on '{}'", object().path(),
                         event.operation, event.path));
}

void Animator::applyPose(int layer) {
    Playback& pb = m_playback[static_cast<std::size_t>(layer)];
    if (pb.state < 0) return;
    const AnimatorState& s = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(pb.state)];
    auto t = static_cast<float>(pb.time);

    for (CurveTarget& target : pb.targets) {
        Transform* tr = target.transform.get();
        if (!tr) continue;
        // Starting from the current values keeps axes without a curve as they are.
        glm::vec3 position = tr->localPosition();
        glm::vec3 scale = tr->localScale();
        // The remembered angles hold only while the object still has the rotation they describe;
        // if something else turned it, the angles are read afresh. The absolute value is needed
        // since a quaternion and its negative are the same rotation.
        bool sameRotation = target.wroteEuler &&
                            std::abs(glm::dot(quatFromEuler(target.euler), tr->localRotation())) > 0.99999f;
        glm::vec3 euler = sameRotation ? target.euler : tr->localEulerAngles();
        bool rotates = false;
        std::size_t index = static_cast<std::size_t>(&target - pb.targets.data());
        for (std::size_t ci = 0; ci < s.clip.curves.size(); ++ci) {
            if (pb.curveTarget[ci] != static_cast<int>(index)) continue;
            const PropertyCurve& c = s.clip.curves[ci];
            float value = c.curve.evaluate(t);
            // Depends on AnimProperty listing X, Y, Z for position, rotation and scale in that
            // order: RotationY is 4, so 4 / 3 = 1 picks euler and 4 % 3 = 1 its Y axis.
            auto axis = static_cast<int>(c.property) % 3;
            switch (static_cast<int>(c.property) / 3) {
            case 0: position[axis] = value; break;
            case 1: euler[axis] = value; break;
            default: scale[axis] = value; break;
            }
            rotates = rotates || isRotation(c.property);
        }
        tr->setLocalPosition(position);
        tr->setLocalScale(scale);
        if (rotates) {
            tr->setLocalEulerAngles(euler);
            target.euler = euler;
            target.wroteEuler = true;
        }
    }
    for (std::size_t ai = 0; ai < pb.activityTargets.size(); ++ai) {
        const ActivityTrack& track = s.clip.activity[ai];
        // A track without keys must not touch the object, as activeAt would return true for it.
        if (SceneObject* o = pb.activityTargets[ai].get(); o && !track.keys.empty()) o->setActive(track.activeAt(t));
    }
}

} // namespace yb
