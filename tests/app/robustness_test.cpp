// Replays the fuzz entry over deterministic mutations of a few real inputs, so every test run
// (and the sanitiser build) exercises the parsers on garbled text.
#include "../support/mutator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

const std::vector<std::string> kSeeds = {
    "1.50 press 640 360  # down\n1.60 move 700 360\n1.62 release\n2.00 key Escape\n3 tilt 0.2 0 -1\n",
    "4.00 click \"Button Play\"\n4.10 tap \"Board/Field 5\"\n4.50 call \"calendar_door_07\" CalendarDoor.toggle\n"
    "4.60 call * MenuStart.clickCalendar\n5 ad ready\n5.5 ad result skipped\n6 prefs\n9 quit\n",
    "0 touch 1 down 10 10\r\n0.1 touch 2 down 20 20\r\n0.2 touch 1 up 11 11\r\n0.3 key Left down\n",
    "--headless\n--scene\nmenu_start\n--frames=600\n--dt\n0.02\n--seed\n7\n--clock\n2026-12-10T08:00:00Z",
    "--lang=de\n--input\nplay.txt\n--screenshot\nshot.png\n--at-frame\n10\n--seconds\n2.5",
};

// Characters that sit on the parsers' edges.
const std::string kSpecial = "\"#\n\r\t =.-+e*0123456789\x00\xff:TZ";

void replay(const std::string& text) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(Robustness, SeedsAndTheirMutationsKeepTheParsersPromises) {
    yb::test::Mutator mutator(0x5eed'cafe'f00dULL, kSpecial);
    for (const auto& seed : kSeeds) {
        replay(seed);
        for (int i = 0; i < 4000; ++i)
            replay(mutator.mutate(seed));
    }
}

} // namespace
