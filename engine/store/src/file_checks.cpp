#include "file_checks.h"

#include "statement.h"

#include <fmt/format.h>

#include <fstream>

namespace yb::store_detail {
namespace {

// "YULE": tells this game's store apart from another program's database before any table is read.
constexpr std::int64_t kApplicationId = 0x59554C45;
constexpr std::int64_t kSchemaVersion = 1;
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "value CHECK (typeof(value) IN ('integer', 'real', 'text'))) WITHOUT ROWID";

constexpr int kWalSwitchWaitMs = 5000;
constexpr int kWalSwitchRetryMs = 5;

// Only trouble around the file leaves it in place (another copy holds it, the disk is full, the
// permissions refuse it, memory ran out): every other failure means SQLite cannot use the file
// itself, and the damaged file is moved aside, kept for a person to look at.
bool isDamage(int rc, const std::filesystem::path& file) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
        return false;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: {
        // Without a file in the way the folder is at fault, not a file.
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    }
    default:
        return true;
    }
}

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The connection is not read-only (checked first), so a plain refusal to write comes from the file:
// a header that forbids writing.
OpenFailure writeFailure(sqlite3* db, int rc, const std::filesystem::path& file) {
    if (rc == SQLITE_READONLY) return {true, std::string("it cannot be written: ") + sqlite3_errmsg(db)};
    return sqliteFailure(db, rc, file);
}

// Runs a statement and reads the first column of its first row; a statement without rows leaves
// `out` untouched.
template <typename T> int queryOne(sqlite3* db, std::string_view sql, T& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    StatementUse use(raw);
    rc = use.step();
    if (rc == SQLITE_ROW) {
        if constexpr (std::is_same_v<T, std::string>)
            out = use.columnText(0);
        else
            out = sqlite3_column_int64(raw, 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<OpenFailure> checkIntegrity(sqlite3* db, const std::filesystem::path& file) {
    // The file is small, so checking every page now is cheap; damage found later would surface as
    // failed reads in the middle of a game instead. The full check, not the quick one: keys out of
    // order pass the quick check, yet a key written next to them can no longer be found.
    std::string verdict;
    if (int rc = queryOne(db, "PRAGMA integrity_check", verdict); rc != SQLITE_OK)
        return sqliteFailure(db, rc, file);
    if (verdict != "ok") return OpenFailure{true, "damaged: " + verdict};
    return std::nullopt;
}

struct Layout {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    std::string table;
};

int readLayout(sqlite3* db, Layout& layout) {
    int rc = queryOne(db, "PRAGMA application_id", layout.applicationId);
    if (rc == SQLITE_OK) rc = queryOne(db, "PRAGMA user_version", layout.version);
    if (rc == SQLITE_OK) rc = queryOne(db, "SELECT count(*) FROM sqlite_schema", layout.objects);
    if (rc == SQLITE_OK)
        rc = queryOne(db, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'", layout.table);
    return rc;
}

// An empty database gets the schema; anything else must be exactly what this code writes.
std::optional<OpenFailure> checkOrCreateSchema(sqlite3* db, const std::filesystem::path& file) {
    Layout layout;
    if (int rc = readLayout(db, layout); rc != SQLITE_OK) return sqliteFailure(db, rc, file);
    if (layout.objects == 0 && layout.applicationId == 0 && layout.version == 0) {
        if (int rc = createSchema(db); rc != SQLITE_OK) return writeFailure(db, rc, file);
        return std::nullopt;
    }
    if (layout.applicationId != kApplicationId || layout.version != kSchemaVersion || layout.objects != 1 ||
        layout.table != kCreateTable)
        return OpenFailure{true, "not a store of this game"};
    // A trial write: a file can open and read well and still refuse every write.
    if (int rc = exec(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion)); rc != SQLITE_OK)
        return writeFailure(db, rc, file);
    return std::nullopt;
}

// One write transaction around reading and creating the schema, so that of two copies of the game
// started at once on a new folder one creates it and the other then finds it.
std::optional<OpenFailure> prepareSchema(sqlite3* db, const std::filesystem::path& file) {
    if (int rc = exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return writeFailure(db, rc, file);
    auto failure = checkOrCreateSchema(db, file);
    if (!failure) {
        if (int rc = exec(db, "COMMIT"); rc != SQLITE_OK) failure = writeFailure(db, rc, file);
    }
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return failure;
}

// WAL with synchronous=NORMAL: a commit has been written to the log (the OS page cache) before it
// returns, so a killed process keeps it; only a power cut can lose the last commits, and even then
// the file stays consistent. Full syncing on every write would cost a flush to disk per score.
std::optional<OpenFailure> useWriteAheadLog(sqlite3* db, const std::filesystem::path& file) {
    std::string mode;
    // The switch is refused at once, without the busy handler, while another copy started at the
    // same moment is still opening the file; it is retried for as long as an open may wait.
    int rc = queryOne(db, "PRAGMA journal_mode = WAL", mode);
    for (int waited = 0; (rc & 0xff) == SQLITE_BUSY && waited < kWalSwitchWaitMs; waited += kWalSwitchRetryMs) {
        sqlite3_sleep(kWalSwitchRetryMs);
        rc = queryOne(db, "PRAGMA journal_mode = WAL", mode);
    }
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, file);
    if (mode != "wal") return OpenFailure{false, "cannot use a write-ahead log (journal mode " + mode + ")"};
    if (int rc = exec(db, "PRAGMA synchronous = NORMAL"); rc != SQLITE_OK)
        return sqliteFailure(db, rc, file);
    return std::nullopt;
}

} // namespace

OpenFailure sqliteFailure(sqlite3* db, int rc, const std::filesystem::path& file) {
    return {isDamage(rc, file), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

int createSchema(sqlite3* db) {
    return exec(db, fmt::format("{}; PRAGMA application_id = {}; PRAGMA user_version = {}", kCreateTable,
                                kApplicationId, kSchemaVersion));
}

// SQLite opening a file also opens, and may rewrite, a log or journal beside it. A file that is plainly
// not a database is turned away before that, so its companions reach the aside copy unchanged.
std::optional<OpenFailure> checkHeader(const std::filesystem::path& file) {
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    std::string header(kMagic.size(), '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // Missing, empty or a folder: SQLite's own open decides.
    if (in.gcount() == 0) return std::nullopt;
    if (header != kMagic) return OpenFailure{true, "not an SQLite database"};
    return std::nullopt;
}

std::optional<OpenFailure> checkFile(sqlite3* db, const std::filesystem::path& file) {
    // SQLite quietly opens a write-protected file read-only; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{false, "the file is read-only"};
    if (auto failure = checkIntegrity(db, file)) return failure;
    if (auto failure = prepareSchema(db, file)) return failure;
    return useWriteAheadLog(db, file);
}

} // namespace yb::store_detail
