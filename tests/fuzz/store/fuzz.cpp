// The save file: the bytes are written where the store lives and opened as the game opens it.
// Whatever the file held, the store reads, takes a write that reads back, and the clock offset
// kept in it gives a time within reach of the device's.
#include "fuzz/clock_check.h"

#include "calendar/date_time_helper.h"
#include "engine/store/store.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    static World world;
    fuzz::fixDeviceClock(world);

    // A damaged file is moved aside beside it: start each input in an empty folder.
    const auto folder = fuzz::scratchFolder() / "save";
    std::filesystem::remove_all(folder);
    const auto file = fuzz::writeScratch("save/yulebox.db", fuzz::textOf(data, size));
    world.setService(Store::open(file));
    Store& store = world.service<Store>();

    for (const auto& entry : store.entries())
        fuzz::require(store.hasKey(entry.key), "every listed key is there");
    (void)store.getInt("GAME_DROP");
    (void)store.getString("GAME_DROP");
    fuzz::require(store.setInt("GAME_DROP", 1224), "a usable store takes a write");
    fuzz::require(store.getInt("GAME_DROP") == 1224, "and reads it back");

    DateTimeHelper::s_timeSpanOffsetValue.reset();
    fuzz::requireClockNearDevice();
    return 0;
}
