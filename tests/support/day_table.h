#pragma once
// A world holding a 24-day table in key order (day d plays GameKey d-1), with a fixed device clock.
#include "engine/core.h"
#include "calendar/level_order.h"

#include <chrono>

namespace yb::test {

inline LevelOrder& makeDayTable(World& world) {
    auto& order = world.createObject("LevelOrder").addComponent<LevelOrder>();
    for (int k = 0; k < kGameCount; ++k) {
        const auto key = static_cast<GameKey>(k);
        order.m_arLevels.push_back({std::string(gameKeyName(key)), key,
                                    std::string(gameKeyName(key)) + " (en)",
                                    std::string(gameKeyName(key)) + " (de)"});
    }
    return order;
}

// Unix seconds of a universal date and time.
inline double utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    const sys_seconds t = sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
    return static_cast<double>(t.time_since_epoch().count());
}

} // namespace yb::test
