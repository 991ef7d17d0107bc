// The tutorial table (a CR LF text resource): every game's line is looked up, and every lookup
// gives the four fields the tutorial screen indexes.
#include "fuzz/fuzz_support.h"

#include "calendar/game_key.h"
#include "shell/tutorial_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    for (std::string_view name : kGameKeyNames)
        fuzz::require(tutorialFields(fuzz::textOf(data, size), name).size() >= 4, "four fields for every game");
    return 0;
}
