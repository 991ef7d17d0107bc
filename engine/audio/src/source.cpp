/*
 * Forwards a source's playback calls to one voice in the world's mixer. The fields here hold the
 * settings and the mixer holds the playback state. Both mixer and voice are fetched on first use
 * and cached, and pushFields copies the settings over at that point.
 */
#include "engine/audio/source.h"

#include "engine/core/world.h"

namespace yb {
namespace {

std::shared_ptr<const AudioClip> shared(const Res<AudioClip>& clip) {
    return std::static_pointer_cast<const AudioClip>(clip.erased());
}

} // namespace

AudioSource::~AudioSource() {
    // The shared pointer keeps the mixer alive even if the listener went first. Removing the voice
    // also ends its one-shots.
    if (m_mixer) m_mixer->removeVoice(m_voice);
}

void AudioSource::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("clip", m_clip);
    v.field("volume", m_volume);
    v.field("loop", m_loop);
    v.field("playOnAwake", m_playOnAwake);
}

// A source made ahead of play takes its voice then, so that its first activation adds none.
void AudioSource::onPrepare() { voice(); }

// Fields may have been written by a loader or cloner since the voice was made.
void AudioSource::onCreate() { pushFields(); }

void AudioSource::onEnable() {
    // This applies at each enabling, not just the first; as onDisable stops and rewinds, the clip
    // then starts from 0.
    if (m_playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::setClip(Res<AudioClip> clip) {
    m_clip = std::move(clip);
    // Before a voice exists only the field changes, which is why setters work on an unattached
    // source; voice() pushes the values later.
    if (m_voice) mixer().setClip(m_voice, shared(m_clip));
}

void AudioSource::setVolume(float volume) {
    m_volume = volume;
    if (m_voice) mixer().setVolume(m_voice, volume);
}

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    if (m_voice) mixer().setLoop(m_voice, loop);
}

void AudioSource::play() { mixer().play(voice()); }
void AudioSource::pause() { mixer().pause(voice()); }
void AudioSource::stop() { mixer().stop(voice()); }
bool AudioSource::isPlaying() const { return mixer().isPlaying(voice()); }
float AudioSource::time() const { return float(mixer().position(voice())); }
void AudioSource::setTime(float seconds) { mixer().setPosition(voice(), seconds); }

void AudioSource::playOneShot(const Res<AudioClip>& clip, float volume) {
    mixer().playOneShot(voice(), shared(clip), volume);
}

Mixer::VoiceId AudioSource::voice() const {
    if (m_voice == 0) {
        m_voice = mixer().addVoice();
        pushFields();
    }
    return m_voice;
}

// Setting the clip stops and rewinds the voice, so this must run before playback starts, never
// during it.
void AudioSource::pushFields() const {
    Mixer& m = mixer();
    m.setClip(m_voice, shared(m_clip));
    m.setVolume(m_voice, m_volume);
    m.setLoop(m_voice, m_loop);
}

Mixer& AudioSource::mixer() const {
    if (!m_mixer) m_mixer = world().service<AudioListener>().mixer();
    return *m_mixer;
}

} // namespace yb
