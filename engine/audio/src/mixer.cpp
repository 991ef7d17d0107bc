#include "engine/audio/mixer.h"

#include "clip_stream.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {
namespace {

// Up to `frames` interleaved frames of `clip` from frame `pos` on (fewer only after damage),
// decoding what is needed: a streamed clip through `stream` (made here on first need).
std::span<const float> soundAt(const AudioClip& clip, std::shared_ptr<ClipStream>& stream, std::size_t pos,
                               std::size_t frames) {
    frames = std::min(frames, clip.frames() - std::min(pos, clip.frames()));
    if (!clip.streamed()) return {clip.samples().data() + pos * clip.channels(), frames * clip.channels()};
    if (!stream) stream = std::make_shared<ClipStream>(clip);
    return stream->at(pos, frames);
}

// Adds the interleaved `sound` of 1 or 2 channels into stereo `out`, scaled by `gain`.
void addSound(std::span<const float> sound, int channels, float gain, float* out) {
    if (channels == 1) {
        for (std::size_t i = 0; i < sound.size(); ++i) {
            float v = sound[i] * gain;
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    } else {
        for (std::size_t i = 0; i < sound.size(); ++i) out[i] += sound[i] * gain;
    }
}

void logDamage(const std::shared_ptr<ClipStream>& stream, const AudioClip& clip) {
    if (!stream) return;
    if (std::string error = stream->takeError(); !error.empty())
        logError(fmt::format("Audio clip {}: {}", clip.name(), error));
}

} // namespace

Mixer::Mixer() {
    m_voices.reserve(kVoicesAhead);
    m_oneShots.reserve(kOneShotsAhead);
    m_finished.reserve(kOneShotsAhead);
}

Mixer::VoiceId Mixer::addVoice() {
    std::lock_guard lock(m_mutex);
    auto free = std::find_if(m_voices.begin(), m_voices.end(),
                             [](const Voice& v) { return !v.used && v.generation != 0; });
    if (free == m_voices.end()) free = m_voices.emplace(m_voices.end());
    free->used = true;
    return VoiceId(free->generation) << 32 | VoiceId(free - m_voices.begin());
}

void Mixer::removeVoice(VoiceId id) {
    std::shared_ptr<const AudioClip> clip; // freed after the lock is released
    std::shared_ptr<ClipStream> stream;
    std::lock_guard lock(m_mutex);
    Voice* v = find(id);
    if (!v) return;
    clip.swap(v->clip);
    stream.swap(v->stream);
    for (OneShot& s : m_oneShots)
        if (s.slot == std::uint32_t(id)) s.pos = s.clip->frames(); // ended: collect() frees them
    // A slot whose generations have all been handed out stays unused (0 marks it), so that no
    // old id can ever reach a new voice.
    const std::uint32_t generation = v->generation + 1;
    *v = Voice{};
    v->generation = generation;
}

void Mixer::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<ClipStream> stream; // the old one, also freed after the lock
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) {
        std::swap(v->clip, clip); // the old clip is freed when `clip` goes, after the lock
        stream.swap(v->stream);
        v->playing = false;
        v->pos = 0;
    }
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->volume = volume;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->loop = loop;
}

void Mixer::play(VoiceId id) {
    std::lock_guard lock(m_mutex);
    Voice* v = find(id);
    if (!v || !v->clip) return;
    if (v->playing || v->pos >= v->clip->frames()) v->pos = 0;
    v->playing = true;
}

void Mixer::pause(VoiceId id) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->playing = false;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) {
        v->playing = false;
        v->pos = 0;
    }
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = find(id);
    return v && v->playing;
}

double Mixer::position(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = find(id);
    return v ? double(v->pos) / kMixRate : 0.0;
}

void Mixer::setPosition(VoiceId id, double seconds) {
    std::lock_guard lock(m_mutex);
    Voice* v = find(id);
    if (!v) return;
    auto frames = std::size_t(std::llround(std::max(seconds, 0.0) * kMixRate));
    std::size_t end = v->clip ? v->clip->frames() : 0;
    v->pos = std::min(frames, end);
}

void Mixer::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) return;
    std::lock_guard lock(m_mutex);
    if (find(id)) m_oneShots.push_back({std::move(clip), std::uint32_t(id), volume, 0, nullptr});
}

void Mixer::setMuted(bool muted) {
    std::lock_guard lock(m_mutex);
    m_muted = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(m_mutex);
    return m_muted;
}

void Mixer::mix(float* out, std::size_t frames) {
    if (out) std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(m_mutex);
    float* target = m_muted ? nullptr : out;
    for (Voice& v : m_voices) mixVoice(v, target, frames);
    for (OneShot& s : m_oneShots) mixOneShot(s, target, frames);
}

void Mixer::mixVoice(Voice& v, float* out, std::size_t frames) {
    for (std::size_t done = 0; v.playing && done < frames;) {
        const AudioClip& clip = *v.clip;
        std::size_t n = std::min(clip.frames() - v.pos, frames - done);
        if (out) addSound(soundAt(clip, v.stream, v.pos, n), clip.channels(), v.volume, out + 2 * done);
        v.pos += n;
        done += n;
        if (v.pos >= clip.frames()) {
            v.pos = 0;
            v.playing = v.loop && clip.frames() > 0;
        }
    }
}

void Mixer::mixOneShot(OneShot& s, float* out, std::size_t frames) {
    if (s.done()) return; // its slot may hold another voice by now
    std::size_t n = std::min(s.clip->frames() - s.pos, frames);
    if (out) addSound(soundAt(*s.clip, s.stream, s.pos, n), s.clip->channels(), s.volume * m_voices[s.slot].volume, out);
    s.pos += n;
}

void Mixer::decodeAhead() {
    std::lock_guard lock(m_mutex);
    if (m_muted) return; // nobody hears it; mix() finds its place again when the mute ends
    for (Voice& v : m_voices) {
        if (v.playing) soundAt(*v.clip, v.stream, v.pos, kDecodeAheadFrames);
        if (v.clip) logDamage(v.stream, *v.clip); // also what mix() found in a clip that has ended
    }
    for (OneShot& s : m_oneShots) {
        if (!s.done()) soundAt(*s.clip, s.stream, s.pos, kDecodeAheadFrames);
        logDamage(s.stream, *s.clip);
    }
}

void Mixer::collect() {
    {
        std::lock_guard lock(m_mutex);
        for (const OneShot& s : m_oneShots)
            if (s.done()) m_finished.push_back(s);
        std::erase_if(m_oneShots, [](const OneShot& s) { return s.done(); });
    }
    m_finished.clear(); // their clips and streams are freed with the lock released
}

Mixer::Voice* Mixer::find(VoiceId id) {
    const auto slot = std::size_t(std::uint32_t(id));
    if (slot >= m_voices.size()) return nullptr;
    Voice& v = m_voices[slot];
    return v.used && v.generation == id >> 32 ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

} // namespace yb
