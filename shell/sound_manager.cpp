/*
 * Plays the menu music on one audio source and lets games interrupt it: pauseDefaultMusic
 * remembers the clip and its position, and resumeDefaultMusic restores them and raises the volume,
 * at once or through the fadeIn routine. Both stop running routines first, because a fade writes
 * to that same source's volume. One-shots use the source too, while muting acts on the global
 * listener.
 */
#include "shell/sound_manager.h"

#include "calendar/date_time_helper.h"

namespace yb {

void SoundManager::visit(FieldVisitor& v) {
    ResourceableSingleton::visit(v);
    v.field("m_audioSource", m_audioSource);
    v.field("m_arMusic", m_arMusic);
    v.field("m_audioClipPaused", m_audioClipPaused);
    v.field("m_fPauseTime", m_fPauseTime);
    v.field("m_audioClipButton", m_audioClipButton);
    v.field("m_audioClipButtonBack", m_audioClipButtonBack);
    v.field("m_acFade", m_acFade);
    v.field("m_bPaused", m_bPaused);
    v.op("buttonSound", [this] { buttonSound(); });
    v.op("buttonBackSound", [this] { buttonBackSound(); });
}

void SoundManager::onCreate() {
    world().keepAcrossLoads(object());
    playRandomClip();
    ResourceableSingleton::onCreate();
}

void SoundManager::onApplicationPause(bool _bState) {
    // Only the end of a pause, reported as false, starts the date synchronisation.
    if (!_bState) DateTimeHelper::trySynchDateTime();
}

void SoundManager::playRandomClip() {
    if (m_arMusic.empty() || !m_audioSource) return;
    const int i = world().random().range(0, static_cast<int>(m_arMusic.size()));
    m_audioSource->setClip(m_arMusic[static_cast<std::size_t>(i)]);
    m_audioSource->play();
}

void SoundManager::pauseDefaultMusic() {
    // A call while nothing plays changes nothing, so the piece and position remembered earlier are
    // kept.
    if (!m_audioSource || !m_audioSource->isPlaying()) return;
    stopAllRoutines(); // a fade under way would turn the paused music up again
    m_audioClipPaused = m_audioSource->clip();
    m_fPauseTime = m_audioSource->time();
    m_audioSource->pause();
    m_bPaused = true;
}

void SoundManager::resumeDefaultMusic(float _fFadeIn) {
    // Rejects a resume before the first pause. The flag stays set afterwards, so later calls get
    // past this line.
    if (!m_bPaused) return;
    stopAllRoutines(); // one fade at a time: an earlier one would fight this one over the volume
    // Silenced before play(), or the music would be heard at its old volume before the fade
    // begins.
    setVolume(0.0f);
    if (m_audioClipPaused && m_audioSource) {
        m_audioSource->setClip(m_audioClipPaused);
        m_audioSource->setTime(m_fPauseTime);
        m_audioSource->play();
    } else {
        playRandomClip();
    }
    if (_fFadeIn == 0.0f)
        setVolume(1.0f);
    else
        startRoutine(fadeIn(_fFadeIn));
}

Routine SoundManager::fadeIn(float _fTime) {
    const double finish = world().time().realTime + _fTime;
    setVolume(0.0f);
    for (;;) {
        const double now = world().time().realTime;
        if (now >= finish) {
            setVolume(1.0f);
            co_return;
        }
        // The curve gets the elapsed share of the fade: with 1.5 of 2 seconds left, 1 - 0.75 gives
        // 0.25. A time of zero has already returned above, so it is not used as a divisor.
        setVolume(m_acFade.evaluate(static_cast<float>(1.0 - (finish - now) / _fTime)));
        co_await wait::frame();
    }
}

void SoundManager::playOneShot(const Res<AudioClip>& _audioClip) {
    if (m_audioSource) m_audioSource->playOneShot(_audioClip);
}

bool SoundManager::bToggleMute() {
    auto& listener = world().service<AudioListener>();
    const bool old = listener.isPaused();
    // The mute state lives in the listener alone; bMuted reads it back from there, so no second
    // copy has to be kept in step.
    listener.setPaused(!old);
    return old;
}

bool SoundManager::bMuted() const {
    return world().service<AudioListener>().isPaused();
}

void SoundManager::setVolume(float volume) {
    if (m_audioSource) m_audioSource->setVolume(volume);
}

} // namespace yb
