#pragma once
// The menu music across all scenes, the two button sounds and the global mute.
#include "engine/audio/source.h"
#include "toolkit/resourceable_singleton.h"

#include <vector>

namespace yb {

class SoundManager : public ResourceableSingleton<SoundManager> {
    YB_COMPONENT(SoundManager)
public:
    Ref<AudioSource> m_audioSource;
    std::vector<Res<AudioClip>> m_arMusic;
    Res<AudioClip> m_audioClipPaused; // the piece that played at the pause
    float m_fPauseTime = 0.0f;        // its position then, seconds
    Res<AudioClip> m_audioClipButton;
    Res<AudioClip> m_audioClipButtonBack;
    Curve m_acFade = Curve::easeInOut();
    bool m_bPaused = false; // a game paused the music at least once in this run

    void visit(FieldVisitor& v) override;
    // Survives loads and starts the music before it registers (or removes itself as a duplicate).
    void onCreate() override;
    void onApplicationPause(bool _bState) override;

    void playRandomClip();
    void pauseDefaultMusic();
    // Restarts the remembered piece where it was, fading in over _fFadeIn real seconds.
    void resumeDefaultMusic(float _fFadeIn);
    Routine fadeIn(float _fTime);
    void playOneShot(const Res<AudioClip>& _audioClip);
    void buttonSound() { playOneShot(m_audioClipButton); }
    void buttonBackSound() { playOneShot(m_audioClipButtonBack); }
    // Flips the global mute; returns the state before the flip (true: now audible again).
    bool bToggleMute();
    bool bMuted() const;

private:
    void setVolume(float volume);
};

} // namespace yb
