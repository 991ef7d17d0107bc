#pragma once
// Feedback for a tap, a break or a finish: particle effects and sounds, all at once or one of
// each at random, optionally detached first so they outlive their owner; and the same feedback
// where something enters a trigger volume (a catch, a miss). A detached effect has no owner left
// to remove it, so it removes itself once its show is over. An owner that wants its object back
// whole (a pooled clone) plays it in place instead and hears when the show is over.
#include "engine/audio/source.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderers.h"
#include "toolkit/tl_behaviour.h"

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace yb {

class SpecialEffect : public TLBehaviour {
    YB_COMPONENT(SpecialEffect)
public:
    bool m_bAllAtOnce = false;
    std::vector<Ref<ParticleSystem>> m_arParticles;
    Ref<AudioSource> m_audioSource;
    std::vector<Res<AudioClip>> m_arAudioClips;
    bool m_bUnParentOnPlay = false;

    void visit(FieldVisitor& v) override;
    // Playing one of each at random with as many clips as particle effects, the clip that
    // matches the chosen effect plays: scenes line them up (a sparkle with its chime).
    void play();
    // Plays without detaching, whatever m_bUnParentOnPlay says, and calls _onDone once the show
    // is over; played again before then, the show starts over and only the last _onDone runs.
    void playInPlace(std::function<void()> _onDone);
    // Moves the effect's object to a world position first, so one effect serves every place
    // where something happens.
    void playAt(const glm::vec3& _v3Position);

private:
    // Starts over the wait for the end of the show, then _then.
    void whenDone(std::function<void()> _then);
    // Waits until no particle effect plays and the longest clip has had its time in real time.
    Routine afterShow(std::function<void()> _then);
    void playEffects();
    bool bParticlesPlaying() const;
    float fLongestClip() const;
    void playAll();
    void playOneOfEach();
    void playClip(const Res<AudioClip>& clip);

    // In real time: when the longest clip of the show now playing ends. A member, so the wait
    // captures only `this` and fits a std::function's own storage on every standard library.
    double m_dSoundEnd = 0;
};

// Plays an effect where a collider enters its trigger volume: the effect's object moves to the
// entering object first, so one effect shows every catch or miss where it happened.
class EffectOnTrigger : public Behaviour {
    YB_COMPONENT(EffectOnTrigger)
public:
    Ref<SpecialEffect> m_effect;

    void visit(FieldVisitor& v) override;
    void onTriggerEnter(Collider& _other) override;
};

// Tints its renderers with the next colour of its list at creation, so that clones of one
// template come in turn in every colour without drawing on the game's random numbers.
class ColorCycle : public Behaviour {
    YB_COMPONENT(ColorCycle)
public:
    static inline int s_iNext = 0; // shared by every cycle: the next colour to hand out
    std::vector<Color> m_arColors;
    std::vector<Ref<MeshRenderer>> m_arRenderers;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
};

} // namespace yb
