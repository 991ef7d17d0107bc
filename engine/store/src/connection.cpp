/*
 * Opens the SQLite database behind a store, on disk or in memory, and runs its reads and writes
 * through statements prepared once. A file passes the header check, the open, the full file check
 * and the preparation in that order, and the first step that fails ends the attempt with a Failure
 * for the caller. Afterwards the put and remove calls share write(), while get() and all() step
 * their own statements. Trouble in this later phase is logged by reportFailure() and comes back as
 * false, no value or a shorter list.
 */
#include "connection.h"

#include "engine/core/log.h"
#include "file_checks.h"

#include <fmt/format.h>

namespace yb {

using store_detail::checkFile;
using store_detail::checkHeader;
using store_detail::createSchema;
using store_detail::Db;
using store_detail::sqliteFailure;
using store_detail::StatementUse;
using store_detail::StoredValue;

namespace {

// Long enough to ride out another instance's checkpoint, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 250;
// Opening happens before the first frame, so it may wait out another copy that is checking or
// creating the same file at the same moment.
constexpr int kOpenBusyTimeoutMs = 5000;

// The handle is wrapped even when rc reports a failure, because SQLite usually supplies one then
// too: it holds the error message and still has to be closed.
Db openHandle(const char* name, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Extended codes tell a file that refuses writes from a folder that does.
    if (raw) sqlite3_extended_result_codes(raw, 1);
    return Db(raw);
}

} // namespace

// Leaves the statements empty, so prepareStatements() must succeed before the connection is used.
Store::Connection::Connection(Db db, std::filesystem::path file)
    : m_db(std::move(db)), m_file(std::move(file)) {}

std::unique_ptr<Store::Connection> Store::Connection::openFile(const std::filesystem::path& file,
                                                               Failure& failure) {
    if (auto problem = checkHeader(file)) {
        failure = std::move(*problem);
        return nullptr;
    }
    int rc = SQLITE_OK;
    Db db = openHandle(file.c_str(), rc);
    if (rc != SQLITE_OK) {
        // Built while db is still open, because the message is read from the handle.
        failure = sqliteFailure(db.get(), rc, file);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    if (auto problem = checkFile(db.get(), file)) {
        failure = std::move(*problem);
        return nullptr;
    }
    // The checks are over, so from here a locked file holds a call up for about 250 ms instead of
    // 5000.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    std::unique_ptr<Connection> connection(new Connection(std::move(db), file));
    if (rc = connection->prepareStatements(); rc != SQLITE_OK) {
        // db was moved from above, so the message has to come from the connection's own handle.
        failure = sqliteFailure(connection->m_db.get(), rc, file);
        return nullptr;
    }
    return connection;
}

std::unique_ptr<Store::Connection> Store::Connection::openMemory() {
    int rc = SQLITE_OK;
    Db db = openHandle(":memory:", rc);
    // An in-memory database starts empty and belongs to this handle alone, so it needs the schema
    // but no file checks or busy timeout.
    if (rc == SQLITE_OK) rc = createSchema(db.get());
    std::unique_ptr<Connection> connection(new Connection(std::move(db), {}));
    if (rc == SQLITE_OK) rc = connection->prepareStatements();
    if (rc != SQLITE_OK) throw std::bad_alloc();
    return connection;
}

// Stops at the first statement that fails and returns its code; those after it stay empty.
int Store::Connection::prepareStatements() {
    auto prepare = [this](std::string_view sql, store_detail::Statement& out) {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused for long.
        int rc = sqlite3_prepare_v3(m_db.get(), sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    };
    // key is the primary key, so an existing row is replaced, value and kind together.
    int rc = prepare("REPLACE INTO prefs (key, value) VALUES (?1, ?2)", m_put);
    if (rc == SQLITE_OK) rc = prepare("SELECT value FROM prefs WHERE key = ?1", m_get);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs WHERE key = ?1", m_remove);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs", m_removeAll);
    // The table is stored in key order, compared byte by byte, so the sorting costs nothing extra.
    if (rc == SQLITE_OK) rc = prepare("SELECT key, value FROM prefs ORDER BY key", m_all);
    return rc;
}

// sqlite3_errmsg describes the latest call on the connection, so this must run before another one
// is made.
void Store::Connection::reportFailure(std::string_view verb, std::optional<std::string_view> key) const {
    std::string where = m_file.empty() ? std::string("the in-memory store") : m_file.string();
    std::string subject = key ? fmt::format(" \"{}\"", *key) : std::string();
    logError(
        fmt::format("store: could not {}{} in {} ({})", verb, subject, where, sqlite3_errmsg(m_db.get())));
}

// Each write runs in autocommit mode, so it is one transaction committed before step returns.
template <typename Bind>
bool Store::Connection::write(sqlite3_stmt* statement, std::string_view verb,
                              std::optional<std::string_view> key, Bind bind) {
    StatementUse use(statement);
    // The key is parameter 1 wherever there is one; bind adds the value as parameter 2 for the
    // saves.
    int rc = key ? use.bindText(1, *key) : SQLITE_OK;
    if (rc == SQLITE_OK) rc = bind(use);
    if (rc == SQLITE_OK) rc = use.step();
    // These statements return no rows, so SQLITE_DONE is the one successful result.
    if (rc == SQLITE_DONE) return true;
    reportFailure(verb, key);
    return false;
}

bool Store::Connection::putInt(std::string_view key, std::int64_t value) {
    return write(m_put.get(), "save", key, [&](StatementUse& use) { return use.bindInt(2, value); });
}

// The value column declares no type, so SQLite converts nothing: 2.0 stays a real and does not
// turn into the integer 2, which keeps the kinds apart.
bool Store::Connection::putReal(std::string_view key, double value) {
    return write(m_put.get(), "save", key, [&](StatementUse& use) { return use.bindReal(2, value); });
}

bool Store::Connection::putText(std::string_view key, std::string_view value) {
    return write(m_put.get(), "save", key, [&](StatementUse& use) { return use.bindText(2, value); });
}

bool Store::Connection::remove(std::string_view key) {
    // Deleting a key that does not exist also ends in SQLITE_DONE and so returns true.
    return write(m_remove.get(), "delete", key, [](StatementUse&) { return SQLITE_OK; });
}

bool Store::Connection::removeAll() {
    return write(m_removeAll.get(), "delete every key", std::nullopt,
                 [](StatementUse&) { return SQLITE_OK; });
}

std::optional<StoredValue> Store::Connection::get(std::string_view key) const {
    StatementUse use(m_get.get());
    int rc = use.bindText(1, key);
    if (rc == SQLITE_OK) rc = use.step();
    if (rc == SQLITE_ROW) return use.columnValue(0);
    // SQLITE_DONE means there is no such key, which is normal and not logged. The caller gets no
    // value in either case.
    if (rc != SQLITE_DONE) reportFailure("read", key);
    return std::nullopt;
}

std::vector<std::pair<std::string, StoredValue>> Store::Connection::all() const {
    StatementUse use(m_all.get());
    std::vector<std::pair<std::string, StoredValue>> rows;
    int rc = SQLITE_OK;
    // A failure partway ends the loop, and the rows read until then are still returned.
    while ((rc = use.step()) == SQLITE_ROW)
        rows.emplace_back(use.columnText(0), use.columnValue(1));
    if (rc != SQLITE_DONE) reportFailure("list the keys", std::nullopt);
    return rows;
}

} // namespace yb
