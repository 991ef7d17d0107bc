#include "recovery.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <stdio.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

namespace yb::store_detail {
namespace {

namespace fs = std::filesystem;

// SQLite's companion files go with the database: a journal or log left next to the new, empty
// store would be taken for its own and replayed into it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    return path += suffix;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Fails with EEXIST instead of replacing `to`: an earlier aside copy, or one another copy of the
// game made in the same second, is never overwritten.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
    // No renameat2 there; a page alone owns its file system, so nothing runs between the check
    // and the rename.
    if (present(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#else
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#endif
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string stem = file.string() + ".corrupt-" + utcStamp();
    fs::path aside = stem;
    for (int n = 2; !renameNoReplace(file, aside); ++n) {
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        aside = stem + "-" + std::to_string(n);
    }
    // The folder just took one rename, so these only fail if a companion vanished meanwhile. They
    // may replace a companion left without its file: a stale log beside the new store is worse.
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (present(withSuffix(file, suffix)))
            fs::rename(withSuffix(file, suffix), withSuffix(aside, suffix), ec);
    }
    return aside;
}

std::unique_ptr<Store::Connection> inMemory(const fs::path& file, const std::string& reason) {
    logError(fmt::format("store: cannot use {} ({}); this run's values are kept in memory only",
                         file.string(), reason));
    return Store::Connection::openMemory();
}

std::unique_ptr<Store::Connection> replaceDamaged(const fs::path& file, const std::string& reason) {
    std::string error;
    const auto aside = moveAside(file, error);
    if (!aside) return inMemory(file, reason + "; moving it aside failed: " + error);
    logError(fmt::format("store: {} is not a usable store ({}); moved it to {} and started an empty store",
                         file.string(), reason, aside->string()));
    Store::Connection::Failure failure;
    if (auto connection = Store::Connection::openFile(file, failure)) return connection;
    return inMemory(file, failure.reason);
}

} // namespace

std::unique_ptr<Store::Connection> connectOrRecover(const fs::path& file) {
    std::error_code ec;
    // A missing folder is created; a folder that cannot be created shows up as an open failure.
    fs::create_directories(file.parent_path(), ec);
    Store::Connection::Failure failure;
    if (auto connection = Store::Connection::openFile(file, failure)) return connection;
    if (failure.damaged) return replaceDamaged(file, failure.reason);
    return inMemory(file, failure.reason);
}

} // namespace yb::store_detail
