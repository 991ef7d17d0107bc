#pragma once
// Deciding whether a file can serve as the store, and giving an empty database the store's schema.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace yb::store_detail {

struct OpenFailure {
    // True when the file itself is unusable (not a database, damaged, foreign, a folder), as
    // opposed to its surroundings (locked, read-only, no space): only a damaged file is moved.
    bool damaged = false;
    std::string reason;
};

OpenFailure sqliteFailure(sqlite3* db, int rc, const std::filesystem::path& file);

// Before SQLite opens the file.
std::optional<OpenFailure> checkHeader(const std::filesystem::path& file);
// After it opened: writable, intact, this game's schema (created in an empty file), WAL set up.
std::optional<OpenFailure> checkFile(sqlite3* db, const std::filesystem::path& file);

int createSchema(sqlite3* db);

} // namespace yb::store_detail
