// The rules of Whack on a board built in code: waves and their fields, the bad-object chance
// and wave interval over the round, and what a tap, no tap and an empty tap score.
#include "support/game_scene_test.h"

#include "minigames/whack/register.h"
#include "minigames/whack/whack.h"

#include <fmt/format.h>

namespace yb {
namespace {

// Each test builds its own board through makeWhack and reads what the waves did from the captured
// log lines, since spawnRandom logs one line per object placed.
class WhackTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base's one, so the base suite setup must be called by
        // hand, and before the types are registered.
        test::GameSceneTest::SetUpTestSuite();
        registerWhackComponents();
    }

    // A template whose appearance and disappearance each last `show` seconds of real time.
    Res<Template> makeTemplate(const std::string& name, int scoreWhack, int scoreNoWhack, float show = 0.5f) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype(name);
        auto& spawn = tpl->root->addComponent<WhackSpawnable>();
        spawn.m_iScoreWhack = scoreWhack;
        spawn.m_iScoreNoWhack = scoreNoWhack;
        spawn.m_fDelay = show;
        spawn.m_bDestroyAfterDespawn = true;
        return Res<Template>(tpl);
    }

    // A Whack game with `fieldCount` fields named "Field 0", "Field 1", ...
    GameModeWhack& makeWhack(int fieldCount, float show = 0.5f) {
        auto& object = world.createObject("Game", nullptr, false);
        auto& mode = object.addComponent<GameModeWhack>();
        mode.m_eGameKey = GameKey::Whack;
        mode.m_menuPrefab = world.service<Resources>().load<Template>("ingame_menu");
        // The score cases further down rest on these values: elf 10 when tapped and 0 when left,
        // snowman -20 and 3.
        mode.m_spawnableGood = makeTemplate("Elf", 10, 0, show);
        mode.m_spawnableBad = makeTemplate("Snowman", -20, 3, show);
        for (int i = 0; i < fieldCount; ++i) {
            auto& field = world.createObject(fmt::format("Field {}", i)).addComponent<WhackField>();
            mode.m_arFields.emplace_back(&field);
        }
        // Creation copies m_arFields to the free list and makes the pools from both templates, so
        // all of them must be set before this call.
        world.bringToLife(object);
        return mode;
    }

    // Keeps the lines with a slash and no space, the form "4/9" that spawnRandom logs; other log
    // lines are passed over.
    std::vector<std::string> placements() const {
        std::vector<std::string> out;
        for (auto& line : lines)
            if (line.find('/') != std::string::npos && line.find(' ') == std::string::npos) out.push_back(line);
        return out;
    }
    static int occupied(const GameModeWhack& mode) {
        int n = 0;
        for (auto& f : mode.m_arFields)
            n += f->m_wackable ? 1 : 0;
        return n;
    }
};

TEST_F(WhackTest, CreationFreesEveryFieldInArrayOrderAndNothingComesBeforeTheStart) {
    auto& mode = makeWhack(5);
    EXPECT_EQ(mode.m_arFields, mode.m_liFieldsFree);
    // Longer than the longest wave interval of 2 s, so a wave that came without a start would
    // show.
    run(3.0);
    EXPECT_TRUE(placements().empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each wave draws its size, then per object the index, the chance and the stay, in that order;
// a twin generator with the same seed must place the same fields.
TEST_F(WhackTest, AWaveDrawsOneToThreeDistinctFreeFieldsInTheDrawOrder) {
    struct Case {
        int fields, occupiedBefore;
    };
    // From a wide choice down to no free field at all (4 of 4 occupied), where a wave must place
    // nothing.
    for (const Case c : {Case{9, 0}, Case{3, 1}, Case{4, 4}, Case{1, 0}}) {
        SCOPED_TRACE(fmt::format("{} fields, {} occupied", c.fields, c.occupiedBefore));
        lines.clear();
        world.random().seed(11u + static_cast<unsigned>(c.fields));
        auto& mode = makeWhack(c.fields);
        mode.buttonStartGame(); // the first wave: at once
        mode.stopAllRoutines();
        for (auto& f : mode.m_arFields) // back to a known board
            if (f->m_wackable) world.destroy(f->m_wackable->object());
        frame();
        // The occupied fields are merely left off the list and hold no object, so occupied() below
        // counts the new wave alone.
        mode.m_liFieldsFree = std::vector<Ref<WhackField>>(mode.m_arFields.begin() + c.occupiedBefore, mode.m_arFields.end());
        lines.clear();

        // Both generators get the same seed just before the draws; the twin must then repeat the
        // draws of spawnRandom in number, type and order.
        Random twin(99u);
        world.random().seed(99u);
        auto expectedFree = mode.m_liFieldsFree;
        std::vector<std::string> expected;
        std::vector<WhackField*> chosen;
        const int n = twin.range(1, 4);
        // The twin stops at an empty list because spawnRandom draws nothing more once no field is
        // free.
        for (int k = 0; k < n && !expectedFree.empty(); ++k) {
            const int i = twin.range(0, static_cast<int>(expectedFree.size()));
            // The chance and the stay are drawn only to keep the twin in step; their values are
            // not used.
            twin.range(0.0f, 1.0f);
            twin.range(1.0f, 3.0f);
            // Noted before the erase, as spawnRandom logs it: two objects on nine free fields
            // might give "4/9" and "0/8".
            expected.push_back(fmt::format("{}/{}", i, expectedFree.size()));
            chosen.push_back(expectedFree[i].get());
            expectedFree.erase(expectedFree.begin() + i);
        }
        mode.spawnRandom();
        EXPECT_EQ(expected, placements());
        EXPECT_EQ(static_cast<int>(chosen.size()), occupied(mode));
        for (auto* field : chosen)
            EXPECT_TRUE(field->m_wackable) << field->object().name();
        EXPECT_EQ(expectedFree, mode.m_liFieldsFree);
        // A wave is cut short by the free fields: with 3 fields, 1 occupied and a drawn size of 3,
        // two objects come.
        EXPECT_EQ(static_cast<int>(chosen.size()), std::min(n, c.fields - c.occupiedBefore));
        // A copy, because the mode is destroyed first and its own list goes with it.
        const auto fields = mode.m_arFields;
        world.destroy(mode.object());
        for (auto& f : fields)
            world.destroy(f->object());
        frame();
    }
}

TEST_F(WhackTest, TheBadChanceAndTheWaveIntervalFollowTheElapsedTime) {
    struct Case {
        float remaining, chance, interval;
    };
    auto& mode = makeWhack(9);
    mode.buttonStartGame();
    // The round lasts 45 s. With 33.75 s left a quarter has passed: the chance is 0.1 + 0.3 * 0.25
    // = 0.175, and the eased curve gives 0.15625, so the interval is 2 - 0.15625 = 1.84375. The
    // values 50 and -3 lie outside the round and must give the same results as its ends.
    for (const Case c : {Case{45, 0.1f, 2.0f}, Case{33.75f, 0.175f, 1.84375f}, Case{22.5f, 0.25f, 1.5f},
                         Case{50, 0.1f, 2.0f}, Case{0, 0.4f, 1.0f}, Case{-3, 0.4f, 1.0f}}) {
        SCOPED_TRACE(fmt::format("{} s left", c.remaining));
        mode.setFTimeRemaining(c.remaining);
        // The interval is worked out on each call, while the chance is stored by gameUpdate and so
        // is checked after it.
        EXPECT_FLOAT_EQ(c.interval, mode.fSpawnDelay());
        mode.gameUpdate(); // outside a frame it counts nothing down

        EXPECT_NEAR(c.chance, mode.m_fChanceBadCurrent, 1e-4f);
    }
}

TEST_F(WhackTest, WavesComeAtTheStartThenAfterTheIntervalAndStandStillWhilePaused) {
    // A wave places at most three objects, so forty fields cannot run out and the second wave is
    // sure to add some.
    auto& mode = makeWhack(40);
    mode.m_fMinShowTime = mode.m_fMaxShowTime = 30.0f; // nothing leaves during the test
    mode.buttonStartGame();
    // Gives the number of objects placed so far, not of waves, since one wave may bring up to
    // three.
    auto waves = [&] { return occupied(mode) > 0 ? placements().size() : 0u; };
    const auto first = waves();
    EXPECT_GE(first, 1u);
    // The first wait is 2 s, fixed when the round starts: 1.95 s falls just short of it and the
    // next 0.1 s passes it.
    run(1.95);
    EXPECT_EQ(first, waves());
    run(0.1);
    const auto second = waves();
    EXPECT_GT(second, first);
    mode.togglePause();
    // Time enough for two more waves if the wait ran on during the pause.
    run(5.0);
    EXPECT_EQ(second, waves());
}

TEST_F(WhackTest, TapNoTapAndEmptyFieldScores) {
    // TapShown acts at 0.6 s, after the 0.5 s appearance and within the 1 s stay; the others act
    // at 1.2 s, when a placed object is 0.2 s into its sinking.
    enum class Act { TapShown, TapWhileSinking, LeaveAlone, TapEmpty };
    struct Case {
        const char* name;
        bool bad;
        Act act;
        int startScore, score;
    };
    // The snowman cases start at 30 so that the -20 shows in full, because the score stops at 0,
    // as the last case expects.
    const Case cases[] = {
        {"tap an elf", false, Act::TapShown, 0, 10},
        {"tap a sinking elf", false, Act::TapWhileSinking, 0, 10},
        {"leave an elf", false, Act::LeaveAlone, 0, 0},
        {"tap a snowman", true, Act::TapShown, 30, 10},
        {"tap a sinking snowman", true, Act::TapWhileSinking, 30, 10},
        {"leave a snowman", true, Act::LeaveAlone, 30, 33},
        {"tap an empty field", false, Act::TapEmpty, 5, 4},
        {"tap an empty field at 0", false, Act::TapEmpty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = makeWhack(1);
        mode.buttonStartGame();
        mode.stopAllRoutines(); // waves by hand only
        WhackField& field = *mode.m_arFields[0];
        // The start has already placed an object of random kind on the only field; it must go
        // before the case sets its own.
        if (field.m_wackable) world.destroy(field.m_wackable->object());
        frame();
        mode.m_liFieldsFree = mode.m_arFields;
        // addScore takes a difference, so this brings the score to startScore whatever it was.
        mode.addScore(c.startScore - mode.iScore());
        if (c.act != Act::TapEmpty) {
            field.spawnObj(c.bad ? mode.m_poolBad : mode.m_poolGood, 1.0f);
            // spawnObj leaves the free list alone. Without this the field would be listed twice
            // once cleared, and the size checks below would fail.
            mode.m_liFieldsFree.clear();
        }
        // The object stays 1 s of game time, then sinks for 0.5 s of real time.
        run(c.act == Act::TapShown ? 0.6 : 1.2);
        if (c.act != Act::LeaveAlone) {
            field.whack();
            EXPECT_EQ(1u, mode.m_liFieldsFree.size()); // free at once
        } else {
            EXPECT_TRUE(mode.m_liFieldsFree.empty()); // still sinking
            // The no-tap score comes only when the sinking has ended, so nothing has changed yet.
            EXPECT_EQ(c.startScore, mode.iScore());
        }
        // Carries the sinking past its end at 1.5 s, and would also reveal a tapped object that
        // scored a second time.
        run(1.0);
        EXPECT_EQ(c.score, mode.iScore());
        EXPECT_EQ(1u, mode.m_liFieldsFree.size());
        EXPECT_FALSE(field.m_wackable);
        world.destroy(mode.object());
        world.destroy(field.object());
        frame();
    }
}

} // namespace
} // namespace yb
