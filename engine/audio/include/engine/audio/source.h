#pragma once
// Audio sources (a component that plays clips through the world's mixer) and the listener
// (the world service that owns the mixer and the global pause).
#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

#include <memory>

namespace yb {

// The world's ears. Its pause is the global mute: everything falls silent while playback
// positions keep moving. Off at start; never stored.
class AudioListener {
public:
    AudioListener() : m_mixer(std::make_shared<Mixer>()) {}

    void setPaused(bool paused) { m_mixer->setMuted(paused); }
    bool isPaused() const { return m_mixer->muted(); }

    // Shared with the backend that pulls frames from it and with every source.
    const std::shared_ptr<Mixer>& mixer() const { return m_mixer; }

private:
    std::shared_ptr<Mixer> m_mixer;
};

// Plays one clip at a time (play, pause, stop, position) and any number of one-shots over it.
// Positions are seconds of the clip; they move with real time, whatever the time scale.
// Scene fields: "clip", "volume", "loop", "playOnAwake". The setters may be called before the
// source is attached; everything else needs it attached to an object of a world.
class AudioSource : public Component {
    YB_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    void visit(FieldVisitor& v) override;
    void onPrepare() override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    const Res<AudioClip>& clip() const { return m_clip; }
    // Stops and rewinds, even when it is the clip already set. An empty Res plays nothing.
    void setClip(Res<AudioClip> clip);
    float volume() const { return m_volume; }
    // Linear gain; applies at once to the clip and to running one-shots.
    void setVolume(float volume);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }

    // From the current position (after pause() or setTime()); restarts when already playing.
    void play();
    void pause();
    // Ends playback and rewinds to 0 (one-shots play on).
    void stop();
    // False while paused or stopped, and once a clip that does not loop has ended.
    bool isPlaying() const;
    // Playback position in seconds.
    float time() const;
    // Clamped to [0, clip length].
    void setTime(float seconds);

    // Plays `clip` once over whatever the source plays, at `volume` times the source's volume,
    // even while the source is paused or stopped. An empty clip plays nothing.
    void playOneShot(const Res<AudioClip>& clip, float volume = 1.0f);

private:
    // The voice in the world's mixer, made on first use.
    Mixer::VoiceId voice() const;
    Mixer& mixer() const;
    void pushFields() const;

    Res<AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = true;

    mutable std::shared_ptr<Mixer> m_mixer;
    mutable Mixer::VoiceId m_voice = 0;
};

} // namespace yb
