#pragma once
// The game's persistent key-value store: best scores, door flags, the clock offset. One SQLite file
// in the preferences folder, or memory only when no file can be used.
//
// Kinds: every key holds one int, float or string; writing a key replaces its value and its kind.
// Reading a key with a getter of another kind returns the fallback, int-as-float included: each key
// of the game has one kind, and a mismatch means a bug or a hand-edited file, which a silent
// conversion would hide. A stored value the kind cannot represent (an integer beyond int's range
// or a real beyond float's, only possible in an edited file) reads as the fallback too.
//
// Durability: every successful write is committed before it returns, so a killed process keeps it.
// Failures never throw: they write one error line, and setters and deletes return false.
//
// A Store is used from one thread at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

enum class StoreKind { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreKind kind;
    // The value printed on one line: ints and floats in decimal (floats in the shortest form that
    // reads back to the same float), strings in double quotes with backslash escapes for quotes,
    // backslashes and control characters.
    std::string text;

    bool operator==(const StoreEntry&) const = default;
};

class Store {
public:
    // Never fails. The whole file is checked and given a trial write. A file that cannot be used
    // as a store (not a database, damaged anywhere, unreadable by this SQLite, refusing writes,
    // another program's database, a folder in its place) is renamed to
    // "<file>.corrupt-<UTC time>[-n]", never replacing an earlier one, with one error line, and a
    // new empty store takes its place. When the file still cannot be opened or created (read-only
    // folder or file, busy, disk full), the store lives in memory for this run and an error line
    // says so. Missing parent folders are created; copies of the game opening a new file at the
    // same time all get it.
    static std::unique_ptr<Store> open(const std::filesystem::path& file);
    static std::unique_ptr<Store> openInMemory();
    // A world that was given no store file keeps its values in memory.
    static std::unique_ptr<Store> makeService() { return openInMemory(); }
    // The store of the running world (World::current()); nullptr when no world runs. For the
    // static game operations that have no object to start from.
    static Store* current();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Empty for a store in memory (including one that fell back to memory).
    const std::filesystem::path& file() const;
    bool isPersistent() const { return !file().empty(); }

    bool setInt(std::string_view key, int value);
    // NaN is refused (error line, false): SQLite cannot store it as a number.
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    bool hasKey(std::string_view key) const;
    // Deleting a missing key succeeds.
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // Every key, sorted by its bytes.
    std::vector<StoreEntry> entries() const;

    // Runs after every write that committed, never after a refused or failed one: where the
    // platform keeps files in memory, this is when they are copied to lasting storage.
    void setCommitHook(std::function<void()> hook) { m_commitHook = std::move(hook); }

    class Connection;

private:
    explicit Store(std::unique_ptr<Connection> connection);
    bool committed(bool ok);
    std::unique_ptr<Connection> m_connection;
    std::function<void()> m_commitHook;
};

} // namespace yb
