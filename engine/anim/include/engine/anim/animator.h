#pragma once
// Animators: named states, each playing one clip (clip.h), grouped in layers that play side by
// side. Each layer has one current state; a state that does not loop holds its last pose at the
// end, or moves on to the state it names in `next`. Playback follows scaled time.
//
// Normalised time is the clip time over the clip length: it runs 0..1 through one pass, keeps
// counting past 1 in a looping state (2.5 = halfway through the third pass) and stays at 1
// at the end of a state that does not loop.
#include "engine/anim/clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace yb {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;   // clip seconds per second of scaled time; negative counts as 0
    bool loop = false;
    std::string next;  // for a state that does not loop: the state to enter at the end

    void visit(FieldVisitor& v) {
        v.field("name", name);
        v.field("clip", clip);
        v.field("speed", speed);
        v.field("loop", loop);
        v.field("next", next);
    }
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState; // entered at creation; "" = the layer's first state
    std::vector<AnimatorState> states;

    void visit(FieldVisitor& v) {
        v.field("name", name);
        v.field("defaultState", defaultState);
        v.field("states", states);
    }
};

class Animator final : public Behaviour {
    YB_COMPONENT(Animator)
public:
    // Scene data; set before the animator is created and not reshaped afterwards (playback
    // refers to states by position).
    std::vector<AnimatorLayer> layers;

    void visit(FieldVisitor& v) override;

    // Enters `state` on `layer` at `normalisedTime` (0 = the start, 1 = the end) and shows
    // its pose at once. Events are not fired for the part skipped over. An unknown state or
    // layer logs an error and changes nothing.
    void play(std::string_view state, int layer = 0, float normalisedTime = 0);
    // The current state's name on `layer`; "" when the layer has none (or does not exist).
    const std::string& currentState(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentState(layer) == state; }
    // See the header comment; 0 when the layer has no current state.
    float normalisedTime(int layer = 0) const;
    // Advances every layer by `dt` seconds (the per-frame step calls it with the scaled step).
    void advance(float dt);

    void onCreate() override;
    void onFrame() override;

private:
    // One transform driven by curves; remembers the Euler angles it was given so that curves on
    // one rotation axis keep the other two exactly as written (reading angles back from a
    // rotation can give a different but equal triple).
    struct CurveTarget {
        std::string path;
        Ref<Transform> transform;
        glm::vec3 euler{0};
        bool wroteEuler = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;       // clip seconds into the current pass, 0..length
        long passes = 0;       // completed passes of a looping state
        int next = -1;         // the state's `next`, found on entry; -1 for none
        bool finished = false; // a state that does not loop has reached its end
        unsigned entries = 0;  // counts state entries, so event handlers that switch state are seen
        std::vector<CurveTarget> targets;         // distinct paths of the state's curves
        std::vector<int> curveTarget;             // per curve: index into targets, -1 if missing
        std::vector<Ref<SceneObject>> activityTargets; // per activity track
    };

    // `normalisedTime` as play() takes it, already limited to [0, 1] for states that do not loop.
    void enter(int layer, int state, double normalisedTime);
    void advanceLayer(int layer, float dt);
    // Fires events with times in [from, to), or [from, to] when `closed`; false when an event
    // handler switched this layer to another entry.
    bool fireEvents(int layer, double from, double to, bool closed);
    void applyPose(int layer);
    void bindTargets(Playback& pb, const AnimatorState& state);
    SceneObject* resolve(const std::string& path) const;
    int findState(int layer, std::string_view name) const;
    // Gives every layer its playback, entering default states, the first time it is needed.
    void ensurePlayback();
    void invokeEvent(const AnimationEvent& event);

    std::vector<Playback> m_playback; // one per layer
};

} // namespace yb
