/*
 * Maps between level positions, game keys, scene names and titles, and decides which doors are
 * open. The order of m_arLevels is the calendar's order: a level number is the index plus one, and
 * lookups by key go through iLevelNumber.
 */
#include "calendar/level_order.h"

#include "calendar/date_time_helper.h"

#include <algorithm>
#include <chrono>

namespace yb {

void LevelOrder::LevelData::visit(FieldVisitor& v) {
    v.field("name", name);
    v.field("m_eKey", m_eKey);
    v.field("m_strNameEnglish", m_strNameEnglish);
    v.field("m_strNameGerman", m_strNameGerman);
}

void LevelOrder::visit(FieldVisitor& v) {
    ResourceableSingleton::visit(v);
    v.field("m_strPrefix", m_strPrefix);
    v.field("m_arLevels", m_arLevels);
}

// Takes the index from 0, unlike the level numbers elsewhere. Out of range, it logs and returns
// the current scene's name, or an empty string without a world.
std::string LevelOrder::getLevel(int _iLevelNumber) const {
    if (_iLevelNumber >= 0 && _iLevelNumber < static_cast<int>(m_arLevels.size()))
        return m_strPrefix + m_arLevels[static_cast<std::size_t>(_iLevelNumber)].name;
    logError(fmt::format("LevelOrder does not contain {}", _iLevelNumber));
    World* world = World::current();
    return world ? world->sceneName() : std::string();
}

std::string LevelOrder::strLevelFromKey(GameKey _eKey) const {
    return getLevel(iLevelNumber(_eKey) - 1);
}

int LevelOrder::iLevelNumber(GameKey _eKey) const {
    for (std::size_t i = 0; i < m_arLevels.size(); ++i)
        if (m_arLevels[i].m_eKey == _eKey) return static_cast<int>(i) + 1;
    // An unknown key counts as level 1, so callers cannot tell it from the first entry.
    return 1;
}

GameKey LevelOrder::eKeyFromNumber(int _iNumber) const {
    const int i = _iNumber - 1;
    if (i >= 0 && i < static_cast<int>(m_arLevels.size()))
        return m_arLevels[static_cast<std::size_t>(i)].m_eKey;
    logError(fmt::format("Index out of range: {}", i));
    // Any number out of range, 0 included, yields the last level's key.
    return m_arLevels.empty() ? GameKey::Drop : m_arLevels.back().m_eKey;
}

bool LevelOrder::bCanAccessLevel(GameKey _eKey) const {
    return bCanAccessLevel(iLevelNumber(_eKey));
}

bool LevelOrder::bCanAccessLevel(int _iLevelNumber) const {
    using namespace std::chrono;
    const int day = std::max(1, _iLevelNumber);
    if (day == 1) return true;
    const auto now = DateTimeHelper::s_dateTimeSynched();
    const year_month_day today{floor<days>(now)};
    // From January to August the season is last December's, so its doors stay open; in September
    // the count moves to the coming December and they close again.
    const year season = today.month() < September ? today.year() - years(1) : today.year();
    const sys_days doorOpens = season / December / static_cast<unsigned>(day);
    // Door 5 opens just after midnight universal time on 5 December; at midnight exactly it is
    // still shut.
    return now > doorOpens;
}

std::string LevelOrder::strTitleFromKey(GameKey _ekey) const {
    // iLevelNumber returns at least 1, so the index below is valid only if there is an entry.
    if (m_arLevels.empty()) return {};
    const LevelData& entry = m_arLevels[static_cast<std::size_t>(iLevelNumber(_ekey) - 1)];
    World* world = World::current();
    const bool german = world && world->service<DeviceInfo>().isGerman();
    return german ? entry.m_strNameGerman : entry.m_strNameEnglish;
}

} // namespace yb
