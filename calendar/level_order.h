#pragma once
// The day table: which mini-game lies behind which December door, its scene and its titles, and
// whether a day may be played yet. Its table is data (the "LevelOrder" resource or scene object).
#include "calendar/game_key.h"
#include "toolkit/resourceable_singleton.h"

#include <string>
#include <vector>

namespace yb {

class LevelOrder : public ResourceableSingleton<LevelOrder> {
    YB_COMPONENT(LevelOrder)
public:
    struct LevelData {
        std::string name; // the scene's name without the prefix
        GameKey m_eKey = GameKey::Drop;
        std::string m_strNameEnglish;
        std::string m_strNameGerman;
        void visit(FieldVisitor& v);
    };

    std::string m_strPrefix = "game_";
    std::vector<LevelData> m_arLevels; // in day order: entry 0 is December 1st

    void visit(FieldVisitor& v) override;

    // Position counted from 0; out of range: an error line and the current scene's name.
    std::string getLevel(int _iLevelNumber) const;
    std::string strLevelFromKey(GameKey _eKey) const;
    // The day (from 1) of the key's first entry; 1 if the table has none.
    int iLevelNumber(GameKey _eKey) const;
    // Day from 1; out of range: an error line and the last entry's key. Needs a non-empty table.
    GameKey eKeyFromNumber(int _iNumber) const;
    bool bCanAccessLevel(GameKey _eKey) const;
    // Day 1 (and anything below) is always open; day d opens when the synchronised universal
    // time passes 00:00 of December d of the season's year (September to August).
    bool bCanAccessLevel(int _iLevelNumber) const;
    // The localised title of the key's day. Needs a non-empty table.
    std::string strTitleFromKey(GameKey _ekey) const;
};

} // namespace yb
