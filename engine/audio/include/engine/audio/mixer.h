#pragma once
// The mixer: every voice (one per audio source) and its one-shots, summed into float stereo
// frames. The game thread changes voices; a backend thread pulls frames with mix(). Every call
// takes the mixer's lock, so both sides may call at any time. Sound is decoded only for output
// that is heard: a backend that plays calls decodeAhead() on the game thread every frame, and
// mixing into nothing (headless, or muted) decodes nothing.
#include "engine/audio/clip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace yb {

class ClipStream;

// How far ahead of each playing voice decodeAhead() keeps streamed sound decoded.
inline constexpr std::size_t kDecodeAheadFrames = kMixRate * 3 / 10;

class Mixer {
public:
    // Never 0, and never the id of another voice after removeVoice.
    using VoiceId = std::uint64_t;

    // Room taken when the mixer is made, so that sources coming and going and one-shots
    // overlapping in play allocate nothing; past it the lists grow. The most voices alive at once
    // are 178, in Tetris entered from the calendar (every part in its prepared pools has a
    // source); the most one-shots at once are 8, in Tetris too.
    static constexpr std::size_t kVoicesAhead = 192;
    static constexpr std::size_t kOneShotsAhead = 32;

    Mixer();

    // A new voice: no clip, stopped, volume 1, not looping.
    VoiceId addVoice();
    // Its one-shots end with it.
    void removeVoice(VoiceId id);

    // Setting a clip (even the same one) stops the voice and rewinds it.
    void setClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void setVolume(VoiceId id, float volume);
    void setLoop(VoiceId id, bool loop);

    // Plays from the current position; a voice already playing restarts from the start.
    // A voice without a clip stays stopped.
    void play(VoiceId id);
    // Keeps the position; play() continues from it.
    void pause(VoiceId id);
    // Ends playback and rewinds.
    void stop(VoiceId id);
    bool isPlaying(VoiceId id) const;
    // Playback position in seconds. A clip that ends without looping stops and rewinds to 0.
    double position(VoiceId id) const;
    // Clamped to [0, clip length]; takes effect while playing, paused or stopped.
    void setPosition(VoiceId id, double seconds);

    // Plays `clip` once over the voice at volume * the voice's volume, whether or not the voice
    // itself plays; pause() and stop() leave one-shots running.
    void playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume);

    // The global mute: output is silence, but every position keeps moving.
    void setMuted(bool muted);
    bool muted() const;

    // Advances every playing voice by `frames` and writes their sum as interleaved stereo
    // (2 * frames floats, not clamped). With out == nullptr positions move but nothing is summed.
    void mix(float* out, std::size_t frames);

    // On the game thread, so that the mixing thread rarely has to: decodes the clips that are
    // playing and have not been decoded yet, and the next kDecodeAheadFrames of each stream.
    // Damage found in a file is an error line, once per stream.
    void decodeAhead();

    // Frees the one-shots that have finished, on the caller's thread (the game's), so that
    // the mixing thread never frees a clip.
    void collect();

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t slot = 0; // its voice's
        float volume = 1;
        std::size_t pos = 0;
        std::shared_ptr<ClipStream> stream; // for a streamed clip, made when first heard
        bool done() const { return pos >= clip->frames(); }
    };
    // A slot of m_voices; the next addVoice reuses a free one. An id is the slot's index in its
    // low half and its generation in the high half.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<ClipStream> stream;
        std::size_t pos = 0; // frames
        float volume = 1;
        bool loop = false;
        bool playing = false;
        bool used = false;
        std::uint32_t generation = 1; // one more each time the slot is freed: old ids miss it
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    static void mixVoice(Voice& v, float* out, std::size_t frames);
    void mixOneShot(OneShot& s, float* out, std::size_t frames);

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<OneShot> m_oneShots;
    bool m_muted = false;
    std::vector<OneShot> m_finished; // collect()'s, game thread only, kept for its memory
};

} // namespace yb
