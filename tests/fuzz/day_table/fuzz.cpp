// The day table ("templates/LevelOrder.json"): read as the game reads it, then asked everything
// the calendar and the menus ask of it, for every day and key, in range or not.
#include "fuzz/fuzz_support.h"
#include "fuzz/game_world.h"

#include "calendar/level_order.h"
#include "engine/data/scene_file.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    std::string error;
    const auto tpl = buildTemplate(fuzz::gameWorld(), "templates/LevelOrder.json", fuzz::textOf(data, size), error);
    LevelOrder* table = tpl && tpl->root ? tpl->root->getComponent<LevelOrder>() : nullptr;
    // The callers check for an empty table before they ask for keys and titles.
    if (!table || table->m_arLevels.empty()) return 0;
    for (int day = -1; day <= kGameCount + 2; ++day) {
        (void)table->getLevel(day);
        (void)table->bCanAccessLevel(day);
        const GameKey key = table->eKeyFromNumber(day);
        (void)table->strTitleFromKey(key);
        fuzz::require(table->iLevelNumber(key) >= 1, "a key's day counts from 1");
    }
    for (int k = 0; k < kGameCount; ++k) {
        const auto key = static_cast<GameKey>(k);
        (void)table->strLevelFromKey(key);
        (void)table->bCanAccessLevel(key);
        (void)table->strTitleFromKey(key);
    }
    return 0;
}
