#pragma once
// Owning handles for SQLite objects and the binding and reading of one statement use.
#include "value.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace yb::store_detail {

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// One execution of a kept statement. Resetting at the end matters: a read left open would pin the
// write-ahead log and stop checkpoints, and stale bindings would leak into the next call.
// Bound texts are not copied, so they must outlive the use.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    int bindText(int index, std::string_view text);
    int bindInt(int index, std::int64_t value);
    int bindReal(int index, double value);
    int step();

    std::string columnText(int index) const;
    StoredValue columnValue(int index) const;

private:
    sqlite3_stmt* m_statement;
};

} // namespace yb::store_detail
