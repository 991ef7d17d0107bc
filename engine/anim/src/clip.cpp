/*
 * Works out an activity track's value at a given time and a clip's length from its contents.
 */
#include "engine/anim/clip.h"

#include <algorithm>

namespace yb {

bool ActivityTrack::activeAt(float time) const {
    const ActivityKey* latest = nullptr; // latest key at or before `time`
    const ActivityKey* first = nullptr;
    for (const auto& k : keys) {
        if (!first || k.time < first->time) first = &k;
        // On equal times the key listed later wins.
        if (k.time <= time && (!latest || k.time >= latest->time)) latest = &k;
    }
    if (latest) return latest->active;
    return first ? first->active : true;
}

float AnimationClip::effectiveLength() const {
    if (length > 0) return length;
    float last = 0;
    // Reads only the last key, so this relies on curve keys being in time order.
    for (const auto& c : curves)
        if (!c.curve.keys().empty()) last = std::max(last, c.curve.keys().back().time);
    for (const auto& a : activity)
        for (const auto& k : a.keys) last = std::max(last, k.time);
    for (const auto& e : events) last = std::max(last, e.time);
    return last;
}

} // namespace yb
