#pragma once
// The clock of the fuzz worlds and the promise of both places a clock offset comes from (the web
// answer, the save file): whatever they hold, the synchronised time stays near the device's.
#include "fuzz/fuzz_support.h"

#include "calendar/date_time_helper.h"
#include "engine/core/device.h"

#include <chrono>
#include <cmath>

namespace yb::fuzz {

inline constexpr double kDeviceSeconds = 1796083200.0; // 2026-12-01T00:00:00Z

inline void fixDeviceClock(World& world) { world.service<DeviceClock>().fix(kDeviceSeconds); }

inline void requireClockNearDevice() {
    using namespace std::chrono;
    const double synched = duration<double>(DateTimeHelper::s_dateTimeSynched().time_since_epoch()).count();
    require(std::abs(synched - kDeviceSeconds) < 11 * 366 * 86400.0, "the clock stays within ten years");
}

} // namespace yb::fuzz
