#pragma once
// The 24 mini-games. The value names double as texts: store keys, resource paths, scene data.
#include <array>
#include <string_view>

namespace yb {

enum class GameKey {
    Drop = 0,
    RushHour = 1,
    Saw = 2,
    SnowBall = 3,
    Wrapping = 4,
    CookieCutout = 5,
    Dizzy = 6,
    Roulette = 7,
    Sorting = 8,
    Tetris = 9,
    CookieCleanUp = 10,
    Catch = 11,
    Stacking = 12,
    SnowFlakes = 13,
    Trambopoline = 14,
    Whack = 15,
    Ninja = 16,
    WoodCutting = 17,
    Balancing = 18,
    Gap = 19,
    OddOut = 20,
    FlipFlop = 21,
    Shoot = 22,
    Christmas = 23,
    count = 24,
};

inline constexpr int kGameCount = static_cast<int>(GameKey::count);

inline constexpr std::array<std::string_view, kGameCount + 1> kGameKeyNames = {
    "Drop",         "RushHour", "Saw",       "SnowBall",      "Wrapping",  "CookieCutout", "Dizzy",
    "Roulette",     "Sorting",  "Tetris",    "CookieCleanUp", "Catch",     "Stacking",     "SnowFlakes",
    "Trambopoline", "Whack",    "Ninja",     "WoodCutting",   "Balancing", "Gap",          "OddOut",
    "FlipFlop",     "Shoot",    "Christmas", "count",
};

// For scene fields of this type (found by the field visitor).
inline const auto& enumNames(GameKey) {
    return kGameKeyNames;
}

inline std::string_view gameKeyName(GameKey key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kGameKeyNames.size() ? kGameKeyNames[i] : std::string_view("?");
}

} // namespace yb
