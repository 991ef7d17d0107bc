// The web time answer, taken as the clock synchronisation takes it: whatever it holds, the offset
// it leaves behind gives a synchronised time near the device's.
#include "fuzz/clock_check.h"

#include "calendar/date_time_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    static World world;
    fuzz::fixDeviceClock(world);
    DateTimeHelper::setTimeSpanOffset(DateTimeHelper::TimeSpan(0));
    DateTimeHelper::bApplyWebAnswer(fuzz::textOf(data, size));
    fuzz::requireClockNearDevice();
    return 0;
}
