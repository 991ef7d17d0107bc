/*
 * Lays out scene buttons, logs stored scores and prints the clock, in three components that share
 * no state. The button grid is rebuilt from the scene list on each GUI call and hands a pressed
 * button's scene to the loading screen. The clock is read and formatted on a pointer press, so the
 * label keeps its old text until the next one.
 */
#include "menus/debug_tools.h"

#include "calendar/date_time_helper.h"
#include "engine/core.h"
#include "engine/input/input.h"
#include "gamemode/game_score_manager.h"
#include "shell/loading_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace yb {

void DebugSceneMenu::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iMaxX", m_iMaxX);
    v.field("m_iMaxY", m_iMaxY);
}

void DebugSceneMenu::onCreate() {
    world().setTimeScale(1.0f);
    world().service<DebugGui>().addDrawer(*this);
}

void DebugSceneMenu::onGui(DebugGui& gui) {
    const SceneSource* source = world().sceneSource();
    const std::vector<std::string> scenes = source ? source->names() : std::vector<std::string>();
    const int n = static_cast<int>(scenes.size());
    const auto current = std::find(scenes.begin(), scenes.end(), world().sceneName());
    const int cur = current == scenes.end() ? -1 : static_cast<int>(current - scenes.begin());
    // With 20 scenes and 13 rows this gives ceil(1.54) = 2 columns. The cell size is derived from
    // the capped counts, so the grid spans the screen.
    int cols = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(m_iMaxY)));
    logLine(fmt::format("{}/{}={}", n, m_iMaxY, cols));

    cols = std::min(cols, m_iMaxX);
    const int rows = std::min(m_iMaxY, n);
    if (n == 0 || cols <= 0 || rows <= 0) return;
    const glm::vec2 cell(gui.screenSize().x / static_cast<float>(cols), gui.screenSize().y / static_cast<float>(rows));
    int i = 0, j = 0;
    for (int k = 0; k < n; ++k) {
        // The open scene is skipped without advancing j, so it leaves no gap, and the other labels
        // keep their index in the list.
        if (k == cur) continue;
        if (j >= m_iMaxY) {
            // Columns fill from the first row on; once m_iMaxX of them are full, the remaining
            // scenes get no button. 2 by 13 holds 26.
            if (++i >= m_iMaxX) break;
            j = 0;
        }
        const glm::vec2 pos(cell.x * static_cast<float>(i), cell.y * static_cast<float>(j));
        if (gui.button(fmt::format("Level {}", k), pos, cell)) {
            // Each button loads its own scene (every one used to load the start menu).
            if (auto* screen = LoadingScreen::instance()) screen->load(scenes[static_cast<std::size_t>(k)]);
        }
        ++j;
    }
}

void DebugSaves::onCreate() {
    for (int k = 0; k < kGameCount; ++k) {
        const auto key = static_cast<GameKey>(k);
        logLine(fmt::format("{}{}", gameKeyName(key), GameScoreManager::iGetScore(key)));
    }
}

std::string strDebugDateTime(double unixSeconds, bool german) {
    using namespace std::chrono;
    // A present-day time in a double is only exact to about 0.24 microseconds, so the last digit
    // printed is rough.
    const auto ticks = static_cast<long long>(std::floor(unixSeconds * 1e7)); // 100 ns steps
    const sys_days day = floor<days>(sys_seconds(seconds(ticks / 10'000'000)));
    const year_month_day date(day);
    // Ticks since midnight: 86401.5 s is 864015000000 ticks, the whole day takes 864000000000, and
    // the 15000000 left print as 00:00:01.5000000 on 02.01.1970.
    const long long ofDay = ticks - duration_cast<seconds>(day.time_since_epoch()).count() * 10'000'000;
    const long long secs = ofDay / 10'000'000;
    const unsigned d = static_cast<unsigned>(date.day()), m = static_cast<unsigned>(date.month());
    const int y = static_cast<int>(date.year());
    const std::string shortDate = german ? fmt::format("{:02}.{:02}.{}", d, m, y) : fmt::format("{}/{}/{}", m, d, y);
    return fmt::format("{} {:02}:{:02}:{:02}.{:07}", shortDate, secs / 3600, secs / 60 % 60, secs % 60,
                       ofDay % 10'000'000);
}

void DateTimeDebug::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_label", m_label);
}

void DateTimeDebug::onFrame() {
    if (!world().service<Input>().pointerPressed()) return;
    logLine("Loaded Time");
    startRoutine(display());
}

Routine DateTimeDebug::display() {
    using namespace std::chrono;
    const auto now = DateTimeHelper::s_dateTimeSynched();
    const double seconds = duration<double>(now.time_since_epoch()).count();
    if (m_label) m_label->setText(strDebugDateTime(seconds, world().service<DeviceInfo>().isGerman()));
    logLine("Loaded Time");
    co_await wait::frame();
    co_return;
}

} // namespace yb
