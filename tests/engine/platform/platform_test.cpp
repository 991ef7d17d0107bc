/*
 * Checks the platform layer without a window: locale names become two-letter languages, pause
 * listeners hear real changes, and the headless platform logs links, remembers quit and sleep
 * requests, and hands its language to the world when applyDeviceInfo is called.
 */
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yb {
namespace {

TEST(Platform, LanguageFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Two letters count when the name ends there or a separator follows, in either case; "deu",
    // "d" and "1a" fall back to "en".
    for (Case c : {Case{"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"DE", "de"}, {"en_GB", "en"}, {"fr", "fr"},
                   {"C", "en"}, {"POSIX", "en"}, {"", "en"}, {"d", "en"}, {"1a", "en"}, {"deu", "en"}})
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Platform, PauseListenersHearEachChangeOnceInOrder) {
    HeadlessPlatform p;
    std::vector<std::string> heard;
    int a = p.addPauseListener([&](bool bg) { heard.push_back(bg ? "a:bg" : "a:fg"); });
    p.addPauseListener([&](bool bg) { heard.push_back(bg ? "b:bg" : "b:fg"); });
    p.setInBackground(false); // no change: nobody hears it
    p.setInBackground(true);
    p.setInBackground(true);
    EXPECT_TRUE(p.inBackground());
    p.removePauseListener(a);
    // An unknown id is ignored, and b stays registered.
    p.removePauseListener(999);
    p.setInBackground(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:bg", "b:bg", "b:fg"}));
}

TEST(Platform, HeadlessLogsLinksAndCarriesLanguageIntoTheWorld) {
    HeadlessPlatform p;
    std::vector<std::string> lines;
    // The earlier sink is kept and put back before the checks, as this one refers to a local
    // vector.
    LogSink old = setLogSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    p.openUrl("market://details?id=com.brindlecove.yulebox");
    setLogSink(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"Open URL: market://details?id=com.brindlecove.yulebox"}));

    World world;
    p.setDeviceLanguage("de_CH.UTF-8");
    applyDeviceInfo(world, p);
    EXPECT_TRUE(world.service<DeviceInfo>().isGerman());
    p.setDeviceLanguage("pt_BR");
    // The second call must replace the language stored by the first.
    applyDeviceInfo(world, p);
    EXPECT_EQ(world.service<DeviceInfo>().language, "pt");

    p.quit();
    EXPECT_TRUE(p.quitRequested());
    p.setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(p.sleepTimeout(), SleepTimeout::NeverSleep);
}

} // namespace
} // namespace yb
