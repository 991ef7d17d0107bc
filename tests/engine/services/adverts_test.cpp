/*
 * Checks the advert service from initialisation to the end of a show, through the callbacks its
 * listeners receive. In house mode time moves by advance() and a show ends by countdown or skip;
 * in scripted mode readiness and results come from script events instead. Most tests attach a
 * Recorder and compare its whole list of events, so a missing, extra or misplaced callback fails.
 * When a listener is added matters: it hears only what happens afterwards. LogCapture collects the
 * log, so that errors can be counted as well.
 */
#include "engine/services/adverts.h"

#include "../core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using test::LogCapture;

// Writes every callback as one line: "ready", "started LevelReplay", "finished LevelReplay skipped".
struct Recorder : AdListener {
    std::vector<std::string> events;
    void onAdReady(std::string_view p) override { events.push_back(p.empty() ? "ready" : "ready " + std::string(p)); }
    // The message is dropped, so the tests do not depend on its wording.
    void onAdError(std::string_view) override { events.push_back("error"); }
    void onAdStarted(std::string_view p) override { events.push_back("started " + std::string(p)); }
    void onAdFinished(std::string_view p, AdResult r) override {
        events.push_back("finished " + std::string(p) + " " + std::string(adResultName(r)));
    }
};

using Events = std::vector<std::string>;

// Writes to a journal outside itself, so a test can see that nothing reached it once destroyed.
class ListenerBehaviour : public Behaviour, public AdListener {
    YB_COMPONENT(ListenerBehaviour)
public:
    // Must point to a list before the first callback, which does not check it. It is static
    // because the component is created by the world and its journal must outlive it.
    static inline Events* journal = nullptr;
    void onAdReady(std::string_view) override { journal->push_back("ready"); }
    void onAdFinished(std::string_view, AdResult) override { journal->push_back("finished"); }
};

TEST(Adverts, HouseCardCountsDownAndCompletes) {
    LogCapture log;
    AdService ads;
    auto rec = std::make_shared<Recorder>();
    ads.addListener(rec);
    EXPECT_FALSE(ads.isReady());
    ads.initialize("house-app");
    ASSERT_TRUE(ads.isInitialized());
    EXPECT_TRUE(ads.isReady());
    EXPECT_TRUE(ads.isReady("LevelReplay"));

    ads.show("LevelReplay");
    ASSERT_NE(ads.currentShow(), nullptr);
    EXPECT_EQ(ads.currentShow()->placement, "LevelReplay");
    // A show lasts 5 seconds by default.
    EXPECT_FLOAT_EQ(ads.currentShow()->secondsLeft(), 5.0f);
    ads.advance(1.5f);
    EXPECT_FLOAT_EQ(ads.currentShow()->secondsLeft(), 3.5f);
    EXPECT_FALSE(ads.currentShow()->canSkip());
    // 1.5 + 3.4 = 4.9 seconds, just short of the end; the next 0.1 completes the show.
    ads.advance(3.4f);
    EXPECT_TRUE(ads.isShowing());
    ads.advance(0.1f);
    EXPECT_FALSE(ads.isShowing());
    // "ready" comes once, at initialisation. The card can be shown again afterwards without a
    // second callback.
    EXPECT_EQ(rec->events, (Events{"ready", "started LevelReplay", "finished LevelReplay completed"}));
    EXPECT_TRUE(ads.isReady()) << "the house card can be shown again";
    EXPECT_TRUE(log.errors.empty());
}

TEST(Adverts, HouseCardSkipsOnlyAfterTheSkipDelay) {
    AdService ads(AdMode::House, {.duration = 4.0f, .skipAfter = 1.0f});
    auto rec = std::make_shared<Recorder>();
    ads.initialize("house-app");
    // Added after initialisation, so the list below has no "ready": a late listener is not told
    // about the past.
    ads.addListener(rec);
    ads.show("LevelReplay");
    ads.advance(0.5f);
    // Too early, at 0.5 of 1 second: the call is refused and the show goes on.
    EXPECT_FALSE(ads.skip());
    EXPECT_TRUE(ads.isShowing());
    ads.advance(0.5f);
    // The limit is inclusive: at exactly 1 second the show can be skipped.
    EXPECT_TRUE(ads.currentShow()->canSkip());
    EXPECT_TRUE(ads.skip());
    EXPECT_FALSE(ads.skip()) << "nothing left to skip";
    EXPECT_EQ(rec->events, (Events{"started LevelReplay", "finished LevelReplay skipped"}));
}

TEST(Adverts, ShowsThatCannotRunFailAtOnce) {
    struct Case {
        const char* what;
        bool initialize;
        bool alreadyShowing;
    };
    for (Case c : {Case{"not initialised", false, false}, Case{"another advert up", true, true}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        AdService ads;
        auto rec = std::make_shared<Recorder>();
        if (c.initialize) ads.initialize("house-app");
        // Started before the recorder is added, which keeps this show's own "started" out of the
        // list.
        if (c.alreadyShowing) ads.show("First");
        ads.addListener(rec);
        ads.show("LevelReplay");
        // A refused show still reports "finished", after the error and without a "started", so a
        // caller waiting for the end is not left hanging.
        EXPECT_EQ(rec->events, (Events{"error", "finished LevelReplay failed"}));
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(ads.isShowing(), c.alreadyShowing) << "a running show is left alone";
    }
}

TEST(Adverts, EmptyAppIdentifierIsRefused) {
    LogCapture log;
    AdService ads;
    ads.initialize("");
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_FALSE(ads.isReady());
    // ASSERT is not needed for an index here; it pins the refusal to exactly one logged error.
    ASSERT_EQ(log.errors.size(), 1u);
    ads.initialize("app-1");
    // Initialising again is allowed, and the later identifier replaces the earlier one.
    ads.initialize("app-2");
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(ads.appId(), "app-2");
}

TEST(Adverts, ScriptedReadinessAndResults) {
    for (auto result : {AdResult::Completed, AdResult::Skipped, AdResult::Failed}) {
        std::string name(adResultName(result));
        SCOPED_TRACE(name);
        LogCapture log;
        AdService ads(AdMode::Scripted);
        auto rec = std::make_shared<Recorder>();
        ads.addListener(rec);
        ads.initialize("scripted-app");
        EXPECT_FALSE(ads.isReady()) << "scripted adverts wait for the script";
        EXPECT_TRUE(ads.runScriptEvent("ready"));
        EXPECT_TRUE(ads.isReady());
        ads.show("LevelReplay");
        // Far beyond the default 5 seconds of a house card.
        ads.advance(100.0f);
        EXPECT_TRUE(ads.isShowing()) << "no countdown in scripted mode";
        // The script uses the same words as adResultName, so each result goes from name to value
        // and back to name in the callback.
        EXPECT_TRUE(ads.runScriptEvent("result " + name));
        EXPECT_FALSE(ads.isShowing());
        EXPECT_EQ(rec->events, (Events{"ready", "started LevelReplay", "finished LevelReplay " + name}));
        EXPECT_TRUE(log.errors.empty());
        // Scripted shows also leave exactly these two lines in the log, in this order.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"ad show: LevelReplay", "ad finished: LevelReplay " + name}));
    }
}

TEST(Adverts, ScriptedReadyBeforeInitialiseCountsOnceInitialised) {
    AdService ads(AdMode::Scripted);
    auto rec = std::make_shared<Recorder>();
    ads.addListener(rec);
    // The early "ready" is remembered but not passed on: listeners hear it once, when initialize()
    // runs.
    ads.scriptReady();
    EXPECT_FALSE(ads.isReady());
    EXPECT_TRUE(rec->events.empty());
    ads.initialize("scripted-app");
    EXPECT_TRUE(ads.isReady());
    EXPECT_EQ(rec->events, (Events{"ready"}));
}

TEST(Adverts, BadScriptEventsAreErrors) {
    AdService ads(AdMode::Scripted);
    ads.initialize("scripted-app");
    ads.scriptReady();
    // In turn: no word, a missing result, an unknown result, a word too many after each command,
    // and an unknown command.
    for (const char* words : {"", "result", "result maybe", "ready now", "result completed twice", "go"}) {
        SCOPED_TRACE(words);
        // A new capture for each round, so the count starts at zero.
        LogCapture log;
        EXPECT_FALSE(ads.runScriptEvent(words));
        EXPECT_EQ(log.errors.size(), 1u);
    }
    LogCapture log;
    // The words are valid this time; it is the service's state that makes them an error.
    EXPECT_FALSE(ads.runScriptEvent("result completed")) << "no show is running";
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(adResultFromName("skipped"), AdResult::Skipped);
    // Names are case-sensitive, and an unknown one gives no value instead of a default.
    EXPECT_EQ(adResultFromName("Skipped"), std::nullopt);
}

TEST(Adverts, ComponentListenersAreDroppedWhenDestroyed) {
    Events journal;
    ListenerBehaviour::journal = &journal;
    World world;
    auto& obj = world.createObject("Menu");
    auto& listener = obj.addComponent<ListenerBehaviour>();
    AdService ads(AdMode::Scripted);
    // A component is registered by reference and stays owned by its object, unlike the shared
    // listeners in the other tests.
    ads.addListener(listener);
    ads.addListener(listener); // every menu creation registers; one entry stays
    ads.initialize("scripted-app");
    ads.scriptReady();
    EXPECT_EQ(journal, (Events{"ready"}));

    ads.show("LevelReplay");
    // Destroyed in the middle of a show, with no frame run before the result arrives. The service
    // must no longer call the listener, so the journal keeps its single entry.
    world.destroy(obj);
    ads.scriptResult(AdResult::Completed);
    EXPECT_EQ(journal, (Events{"ready"}));
}

TEST(Adverts, ListenerMayShowAgainFromFinished) {
    struct Again : Recorder {
        AdService* ads = nullptr;
        void onAdFinished(std::string_view p, AdResult r) override {
            Recorder::onAdFinished(p, r);
            // The limit ends the chain. After the first show the list holds 2 events, so another
            // starts; after the second it holds 4 and none follows.
            if (events.size() < 4) ads->show("LevelReplay");
        }
    };
    AdService ads(AdMode::Scripted);
    auto again = std::make_shared<Again>();
    again->ads = &ads;
    ads.initialize("scripted-app");
    ads.scriptReady();
    ads.addListener(again);
    ads.show("LevelReplay");
    ads.scriptResult(AdResult::Failed);
    // The old show must be over before its "finished" goes out, or the show started inside the
    // callback would be refused as a second one.
    EXPECT_TRUE(ads.isShowing());
    ads.scriptResult(AdResult::Completed);
    EXPECT_EQ(again->events, (Events{"started LevelReplay", "finished LevelReplay failed", "started LevelReplay",
                                     "finished LevelReplay completed"}));
}

} // namespace
} // namespace yb
