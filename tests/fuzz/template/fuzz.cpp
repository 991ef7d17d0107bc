// Template files as the game reads them, against every component type of the game: a template
// comes back with its root, or not at all with the reason.
#include "fuzz/fuzz_support.h"
#include "fuzz/game_world.h"

#include "engine/data/scene_file.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    std::string error;
    const auto tpl = buildTemplate(fuzz::gameWorld(), "templates/fuzz.json", fuzz::textOf(data, size), error);
    fuzz::require(tpl ? tpl->root != nullptr : !error.empty(), "a template has a root, a failure a reason");
    return 0;
}
