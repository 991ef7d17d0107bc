/*
 * Gives the store's tests a folder that removes itself, a log sink that remembers its lines, and
 * helpers that read, write or run SQL on files directly. The two classes undo their effect in
 * their destructors, so a test that stops early still cleans up. Bytes and SQL go past the store,
 * so it should be closed while they are edited.
 */
#pragma once
// Scratch folders, log capture and direct file access for the store's tests.
#include "engine/core/log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace yb::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string.
        std::string name = (fs::temp_directory_path() / "yb-store-XXXXXX").string();
        if (!mkdtemp(name.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = name;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken write permission away, and then remove_all could not empty the
        // folder. The error code overloads keep the destructor from throwing.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(const fs::path& name) const { return m_path / name; }

private:
    fs::path m_path;
};

class LogCapture {
public:
    // The sink points at this object, hence no copying. The lists are declared before m_previous,
    // so they exist by the time its initialiser installs the sink.
    LogCapture()
        : m_previous(setLogSink([this](LogLevel level, std::string_view text) {
              (level == LogLevel::Error ? errors : lines).emplace_back(text);
          })) {}
    ~LogCapture() { setLogSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    LogSink m_previous;
};

// Numbers are not padded, so "KEY_10" sorts before "KEY_9".
inline std::string numbered(std::string_view prefix, std::size_t n) {
    return fmt::format("{}{}", prefix, n);
}

// A file that cannot be opened reads as an empty string.
inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Edits a database file behind the store's back, as another program or a person would.
inline void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "sql on " << file << " failed: " << sqlite3_errmsg(db);
    // Reached after a failure too, since SQLite normally hands out a handle even when opening
    // fails.
    sqlite3_close(db);
}

} // namespace yb::test
