#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

// Adds `frames` frames of `clip` from frame `pos` on into stereo `out`, scaled by `gain`.
void addClip(const AudioClip& clip, std::size_t pos, float gain, float* out, std::size_t frames) {
    const float* s = clip.samples().data();
    if (clip.channels() == 1) {
        for (std::size_t i = 0; i < frames; ++i) {
            float v = s[pos + i] * gain;
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    } else {
        s += 2 * pos;
        for (std::size_t i = 0; i < 2 * frames; ++i) out[i] += s[i] * gain;
    }
}

} // namespace

Mixer::VoiceId Mixer::addVoice() {
    std::lock_guard lock(m_mutex);
    VoiceId id = m_next++;
    m_voices.emplace(id, Voice{});
    return id;
}

void Mixer::removeVoice(VoiceId id) {
    Voice gone; // freed after the lock is released
    std::lock_guard lock(m_mutex);
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    gone = std::move(it->second);
    m_voices.erase(it);
}

void Mixer::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) {
        std::swap(v->clip, clip); // the old clip is freed when `clip` goes, after the lock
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
    if (Voice* v = find(id)) v->oneShots.push_back({std::move(clip), volume, 0});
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
    for (auto& [id, v] : m_voices) mixVoice(v, target, frames);
}

void Mixer::mixVoice(Voice& v, float* out, std::size_t frames) {
    for (std::size_t done = 0; v.playing && done < frames;) {
        const AudioClip& clip = *v.clip;
        std::size_t n = std::min(clip.frames() - v.pos, frames - done);
        if (out) addClip(clip, v.pos, v.volume, out + 2 * done, n);
        v.pos += n;
        done += n;
        if (v.pos >= clip.frames()) {
            v.pos = 0;
            v.playing = v.loop && clip.frames() > 0;
        }
    }
    for (OneShot& s : v.oneShots) {
        std::size_t n = std::min(s.clip->frames() - s.pos, frames);
        if (out) addClip(*s.clip, s.pos, s.volume * v.volume, out, n);
        s.pos += n;
    }
}

void Mixer::collect() {
    std::vector<OneShot> finished; // freed after the lock is released
    std::lock_guard lock(m_mutex);
    for (auto& [id, v] : m_voices) {
        auto done = [](const OneShot& s) { return s.pos >= s.clip->frames(); };
        auto split = std::stable_partition(v.oneShots.begin(), v.oneShots.end(), [&](auto& s) { return !done(s); });
        std::move(split, v.oneShots.end(), std::back_inserter(finished));
        v.oneShots.erase(split, v.oneShots.end());
    }
}

Mixer::Voice* Mixer::find(VoiceId id) {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

} // namespace yb
