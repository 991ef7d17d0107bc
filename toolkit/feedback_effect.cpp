/*
 * Starts particles and sounds together, then watches for the end of the show in a routine. Each
 * new wait cancels the one before, so one end action is pending at a time: destroying the detached
 * object, or the caller's callback. The trigger behaviour plays such an effect at the place of
 * entry, while colour cycles share one counter that moves on with each creation.
 */
#include "toolkit/feedback_effect.h"

#include "engine/physics/collider.h"

#include <algorithm>

namespace yb {

void SpecialEffect::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_bAllAtOnce", m_bAllAtOnce);
    v.field("m_arParticles", m_arParticles);
    v.field("m_audioSource", m_audioSource);
    v.field("m_arAudioClips", m_arAudioClips);
    v.field("m_bUnParentOnPlay", m_bUnParentOnPlay);
    v.op("play", [this] { play(); });
}

void SpecialEffect::play() {
    if (m_bUnParentOnPlay) m_transThis->setParent(nullptr, true);
    playEffects();
    // Without detaching, nothing waits for the end and the object stays for the next play.
    if (m_bUnParentOnPlay) whenDone([this] { world().destroy(object()); });
}

void SpecialEffect::playInPlace(std::function<void()> _onDone) {
    playEffects();
    whenDone(std::move(_onDone));
}

void SpecialEffect::playEffects() {
    if (m_bAllAtOnce)
        playAll();
    else
        playOneOfEach();
}

void SpecialEffect::whenDone(std::function<void()> _then) {
    stopAllRoutines(); // played again: the show starts over
    startRoutine(afterShow(std::move(_then)));
}

Routine SpecialEffect::afterShow(std::function<void()> _then) {
    // Real time keeps the wait independent of the game's time scale.
    m_dSoundEnd = world().time().realTime + fLongestClip();
    auto done = wait::until([this] { return !bParticlesPlaying() && world().time().realTime >= m_dSoundEnd; });
    co_await done;
    _then();
}

bool SpecialEffect::bParticlesPlaying() const {
    return std::any_of(m_arParticles.begin(), m_arParticles.end(), [](auto& p) { return p && p->isPlaying(); });
}

// Covers the whole list, not the clip chosen: with clips of 1 s and 3 s the wait is 3 s even when
// the short one plays. Without a source nothing sounds, so the result is 0.
float SpecialEffect::fLongestClip() const {
    float longest = 0.0f;
    if (m_audioSource)
        for (auto& clip : m_arAudioClips)
            if (clip) longest = std::max(longest, clip->length());
    return longest;
}

// The move comes first because play() may detach the object and start the particles at once.
void SpecialEffect::playAt(const glm::vec3& _v3Position) {
    transform().setPosition(_v3Position);
    play();
}

void SpecialEffect::playAll() {
    for (auto& particles : m_arParticles)
        if (particles) particles->play();
    for (auto& clip : m_arAudioClips)
        playClip(clip);
}

void SpecialEffect::playOneOfEach() {
    const int effects = static_cast<int>(m_arParticles.size());
    const int clips = static_cast<int>(m_arAudioClips.size());
    auto& random = world().random();
    int chosen = -1;
    if (effects > 0) {
        chosen = random.range(0, effects);
        if (auto& particles = m_arParticles[static_cast<std::size_t>(chosen)]) particles->play();
    }
    if (!m_audioSource || clips == 0) return;
    // With three effects and three clips, effect 1 brings clip 1. With three effects and two
    // clips, the clip takes a second random draw.
    const int clip = (chosen >= 0 && clips == effects) ? chosen : random.range(0, clips);
    playClip(m_arAudioClips[static_cast<std::size_t>(clip)]);
}

void SpecialEffect::playClip(const Res<AudioClip>& clip) {
    if (m_audioSource && clip) m_audioSource->playOneShot(clip);
}

void EffectOnTrigger::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_effect", m_effect);
}

void EffectOnTrigger::onTriggerEnter(Collider& _other) {
    if (m_effect) m_effect->playAt(_other.transform().position());
}

void ColorCycle::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arColors", m_arColors);
    v.field("m_arRenderers", m_arRenderers);
}

void ColorCycle::onCreate() {
    if (m_arColors.empty()) return;
    // The counter may come from a cycle with a longer list, so it is wrapped to this one: 4 on a
    // list of three picks colour 1 and leaves 2.
    const std::size_t i = static_cast<std::size_t>(s_iNext) % m_arColors.size();
    s_iNext = static_cast<int>((i + 1) % m_arColors.size());
    for (auto& renderer : m_arRenderers)
        if (renderer) renderer->material->setColor(m_arColors[i]);
}

} // namespace yb
