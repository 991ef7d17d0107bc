#include "recovery.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <array>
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

fs::path asideName(const fs::path& file) {
    const std::string stem = file.string() + ".corrupt-" + utcStamp();
    fs::path aside = stem;
    for (int n = 2; present(aside); ++n)
        aside = stem + "-" + std::to_string(n);
    return aside;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The folder just took one rename, so these only fail if a companion vanished meanwhile.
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
