/*
 * Checks the store's reading, writing, deleting and listing of typed values. Most tests run twice
 * through one fixture, once on a file and once in memory, and expect the same results from both.
 * Separate tests cover what only a file can show: values that outlive the store, values edited by
 * hand, and writes refused while another connection holds the lock. The fixtures and many of the
 * tests capture the log, because a failed write must report exactly one error while a missing key
 * or a key of another kind must report none.
 */
#include "engine/store/store.h"
#include "store_test_support.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace yb {

// Sits in the namespace of StoreEntry so that GoogleTest finds it when an entry does not match.
// The kind is shown as its number.
void PrintTo(const StoreEntry& e, std::ostream* os) {
    *os << e.key << " (kind " << static_cast<int>(e.kind) << ") = " << e.text;
}

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The same behaviour is expected from a store in memory and one on disk.
class StoreValues : public ::testing::TestWithParam<bool> {
protected:
    // The folder is created for the memory runs as well and then simply stays empty.
    void SetUp() override { store = GetParam() ? Store::open(dir / "prefs.db") : Store::openInMemory(); }

    // Members are destroyed in reverse order: the store goes first, while its folder still exists
    // and the log is still captured.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<Store> store;
};

INSTANTIATE_TEST_SUITE_P(Backing, StoreValues, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// Includes both ends of the int range, where a conversion to a narrower or unsigned type would
// show.
const std::vector<int> kInts = {
    0, 1, -1, 120, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
// 1e-45f rounds to the smallest positive float, 0.1f has no exact binary form, and 3.0f is a whole
// number that must still come back as a float. NaN is missing because the store refuses it, which
// has a test of its own.
const std::vector<float> kFloats = {0.0f,
                                    0.1f,
                                    -2.5f,
                                    1e-45f,
                                    std::numeric_limits<float>::max(),
                                    -90.25f,
                                    3.0f,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
// The explicit length of 10 (3 + 1 + 6) keeps the part after the zero byte; without it the string
// would end at "nul". The last entry would end the statement early if values were pasted into SQL
// text.
const std::vector<std::string> kStrings = {"",
                                           "plain",
                                           "quote \" and backslash \\",
                                           "line\nbreak",
                                           std::string("nul\0inside", 10),
                                           "Grüße ☃",
                                           "'); DROP TABLE prefs; --"};

// All writes come before the first read, so a later write that disturbed an earlier value would be
// noticed. The fallbacks 7, 7.0f and "fallback" are in none of the lists, so a lost value cannot
// pass for a stored one.
TEST_P(StoreValues, EachKindRoundTrips) {
    for (std::size_t i = 0; i < kInts.size(); ++i)
        ASSERT_TRUE(store->setInt(numbered("I", i), kInts[i]));
    for (std::size_t i = 0; i < kFloats.size(); ++i)
        ASSERT_TRUE(store->setFloat(numbered("F", i), kFloats[i]));
    for (std::size_t i = 0; i < kStrings.size(); ++i)
        ASSERT_TRUE(store->setString(numbered("S", i), kStrings[i]));

    for (std::size_t i = 0; i < kInts.size(); ++i)
        EXPECT_EQ(store->getInt(numbered("I", i), 7), kInts[i]);
    for (std::size_t i = 0; i < kFloats.size(); ++i)
        EXPECT_EQ(store->getFloat(numbered("F", i), 7.0f), kFloats[i]);
    for (std::size_t i = 0; i < kStrings.size(); ++i)
        EXPECT_EQ(store->getString(numbered("S", i), "fallback"), kStrings[i]);
    EXPECT_TRUE(log.errors.empty());
}

TEST_P(StoreValues, KeysAreDataNotSql) {
    // Pasted into a WHERE clause this would match every row, and the deletion below would empty
    // the table.
    const std::string nasty = "x' OR '1'='1";
    ASSERT_TRUE(store->setInt("GAME_TETRIS", 1));
    ASSERT_TRUE(store->setInt(nasty, 2));
    ASSERT_TRUE(store->setInt("", 3));
    // A default string_view has a null data pointer. It must count as the empty key and the empty
    // string, not as an SQL NULL, so it replaces the 3 written just before.
    ASSERT_TRUE(store->setString(std::string_view{}, std::string_view{}));
    EXPECT_EQ(store->getInt("GAME_TETRIS"), 1);
    EXPECT_EQ(store->getInt(nasty), 2);
    EXPECT_EQ(store->getString("", "fb"), "");
    EXPECT_TRUE(store->deleteKey(nasty));
    EXPECT_EQ(store->getInt("GAME_TETRIS"), 1);
    // Left are GAME_TETRIS and the empty key.
    EXPECT_EQ(store->entries().size(), 2u);
}

// The forms without a second argument fall back to 0, 0.0f and an empty string. A missing key is a
// normal case and logs no error.
TEST_P(StoreValues, MissingKeysGiveTheFallback) {
    EXPECT_EQ(store->getInt("GAME_WHACK"), 0);
    EXPECT_EQ(store->getInt("GAME_WHACK", -4), -4);
    EXPECT_EQ(store->getFloat("TIMESPAN_OFFSET_MINUTES"), 0.0f);
    EXPECT_EQ(store->getFloat("TIMESPAN_OFFSET_MINUTES", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("NAME"), "");
    EXPECT_EQ(store->getString("NAME", "none"), "none");
    EXPECT_FALSE(store->hasKey("GAME_WHACK"));
    EXPECT_TRUE(log.errors.empty());
}

// Nothing is converted between kinds: the string "7" does not read as the int 7, nor the int 5 as
// 5.0f.
TEST_P(StoreValues, ReadingAnotherKindGivesTheFallback) {
    store->setInt("INT", 5);
    store->setFloat("FLOAT", 1.5f);
    store->setString("STRING", "7");

    EXPECT_EQ(store->getFloat("INT", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("INT", "fb"), "fb");
    EXPECT_EQ(store->getInt("FLOAT", -1), -1);
    EXPECT_EQ(store->getString("FLOAT", "fb"), "fb");
    EXPECT_EQ(store->getInt("STRING", -1), -1);
    EXPECT_EQ(store->getFloat("STRING", -1.0f), -1.0f);
    EXPECT_TRUE(log.errors.empty());
}

TEST_P(StoreValues, WritingAnotherKindReplacesTheKind) {
    store->setInt("KEY", 5);
    store->setString("KEY", "five");
    EXPECT_EQ(store->getInt("KEY", -1), -1);
    EXPECT_EQ(store->getString("KEY"), "five");
    store->setFloat("KEY", 5.5f);
    EXPECT_EQ(store->getString("KEY", "fb"), "fb");
    // ElementsAre wants exactly this one entry, so the three writes must have shared a single row.
    EXPECT_THAT(store->entries(), ElementsAre(StoreEntry{"KEY", StoreKind::Float, "5.5"}));
}

TEST_P(StoreValues, HasAndDelete) {
    store->setInt("DOOR_OPENED_1", 1);
    store->setInt("DOOR_OPENED_2", 1);
    EXPECT_TRUE(store->hasKey("DOOR_OPENED_1"));

    EXPECT_TRUE(store->deleteKey("DOOR_OPENED_1"));
    EXPECT_FALSE(store->hasKey("DOOR_OPENED_1"));
    EXPECT_EQ(store->getInt("DOOR_OPENED_1", 9), 9);
    EXPECT_TRUE(store->hasKey("DOOR_OPENED_2"));
    // Deleting a key that was never there counts as success.
    EXPECT_TRUE(store->deleteKey("NEVER_WRITTEN"));

    EXPECT_TRUE(store->deleteAll());
    EXPECT_FALSE(store->hasKey("DOOR_OPENED_2"));
    EXPECT_TRUE(store->entries().empty());
    // After everything is deleted the same store must still take new keys.
    EXPECT_TRUE(store->setInt("DOOR_OPENED_3", 1));
    EXPECT_TRUE(store->hasKey("DOOR_OPENED_3"));
    EXPECT_TRUE(log.errors.empty());
}

// Keys sort by their bytes: "DOOR_OPENED_10" precedes "DOOR_OPENED_9" because '1' is below '9',
// and lower-case "note" comes after all the capitals. Floats appear in the short form that fits a
// float, so 0.1f gives "0.1" and not the longer digits of its value as a double. Strings are
// quoted, with control bytes escaped.
TEST_P(StoreValues, EntriesAreSortedByKeyAndPrintable) {
    store->setInt("GAME_TETRIS", 120);
    store->setFloat("TIMESPAN_OFFSET_MINUTES", 0.1f);
    store->setInt("DOOR_OPENED_9", 1);
    store->setInt("DOOR_OPENED_10", 1);
    store->setString("note", "say \"hi\"\n\tbye\\\x01");
    store->setFloat("BIG", 1e30f);

    EXPECT_THAT(store->entries(),
                ElementsAre(StoreEntry{"BIG", StoreKind::Float, "1e+30"},
                            StoreEntry{"DOOR_OPENED_10", StoreKind::Int, "1"},
                            StoreEntry{"DOOR_OPENED_9", StoreKind::Int, "1"},
                            StoreEntry{"GAME_TETRIS", StoreKind::Int, "120"},
                            StoreEntry{"TIMESPAN_OFFSET_MINUTES", StoreKind::Float, "0.1"},
                            StoreEntry{"note", StoreKind::String, R"("say \"hi\"\n\tbye\\\x01")"}));
}

// The refusal must happen before the row is touched, so the earlier 30 is still there afterwards.
TEST_P(StoreValues, NanIsRefusedAndTheOldValueKept) {
    store->setFloat("TIMESPAN_OFFSET_MINUTES", 30.0f);
    EXPECT_FALSE(store->setFloat("TIMESPAN_OFFSET_MINUTES", std::nanf("")));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("TIMESPAN_OFFSET_MINUTES"));
    EXPECT_EQ(store->getFloat("TIMESPAN_OFFSET_MINUTES"), 30.0f);
}

TEST_P(StoreValues, CommitHookRunsOnceForEachCommittedWrite) {
    int commits = 0;
    store->setCommitHook([&] { ++commits; });
    EXPECT_TRUE(store->setInt("A", 1));
    EXPECT_TRUE(store->setFloat("B", 2.5f));
    EXPECT_TRUE(store->setString("C", "three"));
    EXPECT_TRUE(store->deleteKey("A"));
    EXPECT_TRUE(store->deleteKey("NEVER_SET"));
    // Three sets and two deletions make five. Deleting the unknown key counts as well, because
    // that write is committed even though it removes nothing.
    EXPECT_EQ(commits, 5);
    EXPECT_FALSE(store->setFloat("B", std::nanf("")));
    (void)store->getFloat("B");
    (void)store->entries();
    // Neither the refused NaN nor the two reads may run the hook.
    EXPECT_EQ(commits, 5);
    EXPECT_TRUE(store->deleteAll());
    // Clearing the table is one commit, however many rows it removes.
    EXPECT_EQ(commits, 6);
}

TEST(StoreFile, ValuesSurviveReopening) {
    TempDir dir;
    LogCapture log;
    // Neither of the two folders exists yet, so opening the store has to create them.
    const fs::path file = dir / "nested" / "folder" / "prefs.db";
    {
        auto store = Store::open(file);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->file(), file);
        for (std::size_t i = 0; i < kStrings.size(); ++i)
            store->setString(numbered("S", i), kStrings[i]);
        store->setInt("GAME_TETRIS", 120);
        store->setFloat("TIMESPAN_OFFSET_MINUTES", -90.25f);
        store->setInt("GONE", 1);
        store->deleteKey("GONE");
    }
    // The first store was closed by the end of the block above, so everything read from here on
    // comes from the file.
    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("GAME_TETRIS"), 120);
    EXPECT_EQ(store->getFloat("TIMESPAN_OFFSET_MINUTES"), -90.25f);
    for (std::size_t i = 0; i < kStrings.size(); ++i)
        EXPECT_EQ(store->getString(numbered("S", i)), kStrings[i]);
    EXPECT_FALSE(store->hasKey("GONE"));
    EXPECT_TRUE(log.errors.empty());
}

TEST(StoreFile, InMemoryStoreHasNoFile) {
    auto store = Store::openInMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->file().empty());
}

// Values that the setters can never produce, written by hand into the file.
TEST(StoreFile, EditedValuesOutsideTheirKindsRangeGiveTheFallback) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Creates the table and closes the store again before the SQL below edits the file.
    Store::open(file)->setInt("SETUP", 1);
    // 5000000000 is above the int maximum of 2147483647, and 1e300 is far above the largest float,
    // about 3.4e38. The rows give only a key and a value, so the kind has to follow from the type
    // of the value itself.
    runSql(file, "INSERT INTO prefs VALUES ('HUGE_INT', 5000000000), ('HUGE_REAL', 1e300)");

    LogCapture log;
    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("HUGE_INT", -1), -1);
    EXPECT_EQ(store->getFloat("HUGE_REAL", -1.0f), -1.0f);
    // The listing is not bound to the range of int and float, so it still shows the numbers that
    // the getters turn down.
    EXPECT_THAT(store->entries(), ElementsAre(StoreEntry{"HUGE_INT", StoreKind::Int, "5000000000"},
                                              StoreEntry{"HUGE_REAL", StoreKind::Float, "1e+300"},
                                              StoreEntry{"SETUP", StoreKind::Int, "1"}));
    EXPECT_TRUE(log.errors.empty());
}

// Another process holding the write lock makes every write fail after the busy wait: each must
// report it and say so, and nothing may change.
class StoreWriteFailure : public ::testing::Test {
protected:
    // The starting values are written before the lock is taken. BEGIN IMMEDIATE claims the write
    // lock at once, where a plain BEGIN would wait for the first write.
    void SetUp() override {
        store = Store::open(file);
        store->setInt("GAME_TETRIS", 120);
        store->setString("NAME", "Elf");
        ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        // When the test has already rolled back, this only returns an error, which is ignored.
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
    }

    TempDir dir;
    fs::path file = dir / "prefs.db";
    std::unique_ptr<Store> store;
    sqlite3* locker = nullptr;
};

TEST_F(StoreWriteFailure, EveryWriteReportsAndChangesNothing) {
    // The set calls aim at existing keys with different values, and one changes the kind too, so a
    // write that slipped through would show in the checks at the end.
    const std::vector<std::pair<const char*, std::function<bool(Store&)>>> writes = {
        {"setInt", [](Store& s) { return s.setInt("GAME_TETRIS", 200); }},
        {"setFloat", [](Store& s) { return s.setFloat("GAME_TETRIS", 2.0f); }},
        {"setString", [](Store& s) { return s.setString("NAME", "Grinch"); }},
        {"deleteKey", [](Store& s) { return s.deleteKey("NAME"); }},
        {"deleteAll", [](Store& s) { return s.deleteAll(); }},
    };
    int commits = 0;
    store->setCommitHook([&] { ++commits; });
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // A new capture for each write, so that exactly one error line can be expected every time.
        LogCapture log;
        EXPECT_FALSE(write(*store));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_THAT(log.errors[0], HasSubstr(file.string()));
    }
    EXPECT_EQ(commits, 0);
    // Releases the lock. The old values must be there, and the same store must be able to write
    // again without being reopened.
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_EQ(store->getInt("GAME_TETRIS"), 120);
    EXPECT_EQ(store->getString("NAME"), "Elf");
    EXPECT_TRUE(store->setInt("GAME_TETRIS", 200));
    EXPECT_EQ(commits, 1);
}

} // namespace
} // namespace test
} // namespace yb
