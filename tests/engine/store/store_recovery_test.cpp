/*
 * Checks what opening a store does when its file cannot be used as it is. A table of damages each
 * spoils one file, and a parameterised test opens it and expects one error line, the spoiled file
 * kept under a ".corrupt-" name and an empty, working store in its place. The other tests cover
 * repeated damage, a leftover log file, and folders that cannot be written to, where the store
 * keeps its values in memory instead. A store has to be closed before its bytes are edited, so the
 * helpers let it go out of scope first.
 */
#include "engine/store/store.h"
#include "store_test_support.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>

namespace yb::test {
namespace {

using ::testing::HasSubstr;

const std::string kGarbage = "this is not a database, just some festive garbage \x01\x02\xff";

// For prefs.db this collects the neighbours whose names start with "prefs.db.corrupt-". Names with
// -wal or -shm are left out, so one damaged file counts once even when its log moved along with
// it. The result is sorted because a directory iterator promises no order.
std::vector<fs::path> asidesOf(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Stores 200 values of 100 bytes, 20,000 bytes in all, so the file is longer than the three
// 4096-byte pages (12,288 bytes) that the truncating and zeroing cases count on. The store is
// destroyed on return, before a caller edits the file.
void makeStoreWithData(const fs::path& file) {
    auto store = Store::open(file);
    for (int i = 0; i < 200; ++i)
        store->setString(numbered("KEY_", i), std::string(100, 'x'));
}

// Edits bytes of a closed store file in place.
void patchFile(const fs::path& file, const std::function<void(std::string&)>& edit) {
    std::string bytes = readBytes(file);
    edit(bytes);
    writeBytes(file, bytes);
}

// Callers pass two texts of the same length, because SQLite finds pages and cells by offset and a
// shift would damage far more than intended. Only the first match changes. If there is none,
// ASSERT_NE marks the test as failed but returns from this helper alone.
void replaceOnce(std::string& bytes, std::string_view from, std::string_view to) {
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
}

// Header bytes, as SQLite documents its file format.
constexpr std::size_t kWriteVersionByte = 18;
// The schema format is a big-endian number of four bytes starting at offset 44, so this is its
// lowest byte. SQLite knows formats up to 4, which makes 5 the first one it refuses.
constexpr std::size_t kSchemaFormatByte = 47;

// The name becomes part of a test's name, so it must be unique and hold no spaces. The function
// receives a path at which nothing exists yet.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this through the argument's namespace. Without it a failure would show the
// struct as raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

const Damage kDamages[] = {
    {"Garbage", [](const fs::path& file) { writeBytes(file, kGarbage); }},
    {"Truncated",
     [](const fs::path& file) {
         makeStoreWithData(file);
         fs::resize_file(file, 4096 * 3);
     }},
    {"ZeroedPages",
     [](const fs::path& file) {
         makeStoreWithData(file);
         std::string bytes = readBytes(file);
         // Blanks the second and third pages but leaves the first, with the file header, as it
         // was.
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 * 3, '\0');
         writeBytes(file, bytes);
     }},
    {"Folder",
     [](const fs::path& file) {
         fs::create_directory(file);
         writeBytes(file / "note.txt", "inside");
     }},
    {"ForeignDatabase",
     [](const fs::path& file) { runSql(file, "CREATE TABLE scores (who TEXT, points INT)"); }},
    {"ExtraTable",
     [](const fs::path& file) {
         makeStoreWithData(file);
         runSql(file, "CREATE TABLE extra (x)");
     }},
    {"SchemaTextChanged", // the stored table definition now calls an unknown function
     [](const fs::path& file) {
         makeStoreWithData(file);
         patchFile(file, [](std::string& bytes) { replaceOnce(bytes, "typeof(value)", "typeog(value)"); });
     }},
    {"UnsupportedSchemaFormat",
     [](const fs::path& file) {
         makeStoreWithData(file);
         patchFile(file, [](std::string& bytes) { bytes[kSchemaFormatByte] = 5; });
     }},
    {"WritesForbiddenByHeader", // opens and reads, but every write fails
     [](const fs::path& file) {
         makeStoreWithData(file);
         patchFile(file, [](std::string& bytes) { bytes[kWriteVersionByte] = 3; });
     }},
    {"KeysOutOfOrder", // passes the quick check; a key saved next to them could not be found again
     [](const fs::path& file) {
         {
             // The inner block closes the store before its bytes are patched.
             auto store = Store::open(file);
             for (const char* key : {"GAME_A", "GAME_B", "GAME_C"})
                 store->setInt(key, 1);
         }
         // The keys now lie in the order A, Z, C. A search for GAME_C that meets GAME_Z turns to
         // the smaller side and misses it.
         patchFile(file, [](std::string& bytes) { replaceOnce(bytes, "GAME_B", "GAME_Z"); });
     }},
    {"OtherVersion",
     [](const fs::path& file) {
         makeStoreWithData(file);
         runSql(file, "PRAGMA user_version = 2");
     }},
};

class StoreRecovery : public ::testing::TestWithParam<Damage> {
protected:
    // Must be declared before the path below, whose initialiser uses it.
    TempDir dir;
    fs::path file = dir / "prefs.db";
};

INSTANTIATE_TEST_SUITE_P(Damages, StoreRecovery, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.name; });

TEST_P(StoreRecovery, DamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
    GetParam().make(file);
    // Noted before the store is opened, since afterwards a new file stands at this path.
    const bool wasFolder = fs::is_directory(file);
    const std::string before = wasFolder ? std::string() : readBytes(file);

    // Capturing starts once the damage is done, so only lines from this open are counted.
    LogCapture log;
    auto store = Store::open(file);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr(file.string()));

    const auto asides = asidesOf(file);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr(asides[0].string()));
    if (wasFolder)
        EXPECT_EQ(readBytes(asides[0] / "note.txt"), "inside");
    else
        EXPECT_EQ(readBytes(asides[0]), before);

    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->setInt("GAME_TETRIS", 120));
    // Closes the store, so the value read next has to come from the file.
    store.reset();
    EXPECT_EQ(Store::open(file)->getInt("GAME_TETRIS"), 120);
    // Still one line: the second open found nothing wrong with the replacement.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(StoreRecoveryFile, RepeatedDamageKeepsEveryEarlierAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    LogCapture log;
    writeBytes(file, "first garbage");
    // The returned store is dropped at the end of the statement, so the file is closed before it
    // is overwritten with the next garbage.
    Store::open(file);
    writeBytes(file, "second garbage");
    Store::open(file);

    const auto asides = asidesOf(file);
    ASSERT_EQ(asides.size(), 2u);
    std::vector<std::string> contents = {readBytes(asides[0]), readBytes(asides[1])};
    // Sorted by content, so the test does not depend on which aside name comes first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// A leftover log next to a fresh database would be replayed into it, so it travels with the file.
TEST(StoreRecoveryFile, CompanionFilesMoveWithTheDamagedFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    fs::path wal = file;
    wal += "-wal";
    writeBytes(file, kGarbage);
    writeBytes(wal, "stale log");
    LogCapture log;
    auto store = Store::open(file);

    const auto asides = asidesOf(file);
    ASSERT_EQ(asides.size(), 1u);
    fs::path asideWal = asides[0];
    asideWal += "-wal";
    EXPECT_EQ(readBytes(asideWal), "stale log");
    // The new store may have a log of its own here, so only the old content is ruled out. A
    // missing file reads as empty and passes too.
    EXPECT_NE(readBytes(wal), "stale log");
    EXPECT_TRUE(store->setInt("GAME_TETRIS", 1));
}

TEST(StoreRecoveryFile, UnusableLocationFallsBackToMemory) {
    TempDir dir;
    // A regular file in the place of the parent folder means that neither the folder nor the store
    // file can be created.
    writeBytes(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir / "blocker" / "prefs.db";
    LogCapture log;
    auto store = Store::open(file);

    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr(file.string()));
    EXPECT_THAT(log.errors[0], HasSubstr("memory"));
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->setInt("GAME_TETRIS", 120));
    EXPECT_EQ(store->getInt("GAME_TETRIS"), 120);
    EXPECT_EQ(readBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(StoreRecoveryFile, ReadOnlyFolderFallsBackToMemoryAndLeavesTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    Store::open(file)->setInt("GAME_TETRIS", 120);
    const std::string before = readBytes(file);
    // Without write permission on the folder nothing in it can be created or renamed, so the file
    // cannot be moved aside either. TempDir gives the permission back before it cleans up.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    auto store = Store::open(file);
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->setInt("GAME_TETRIS", 5));
    EXPECT_EQ(readBytes(file), before);
}

} // namespace
} // namespace yb::test
