#include "toolkit/feedback_effect.h"

#include "engine/physics/collider.h"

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
    if (m_bAllAtOnce)
        playAll();
    else
        playOneOfEach();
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
    if (!m_effect) return;
    m_effect->transform().setPosition(_other.transform().position());
    m_effect->play();
}

void ColorCycle::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arColors", m_arColors);
    v.field("m_arRenderers", m_arRenderers);
}

void ColorCycle::onCreate() {
    if (m_arColors.empty()) return;
    const std::size_t i = static_cast<std::size_t>(s_iNext) % m_arColors.size();
    s_iNext = static_cast<int>((i + 1) % m_arColors.size());
    for (auto& renderer : m_arRenderers)
        if (renderer) renderer->material->setColor(m_arColors[i]);
}

} // namespace yb
