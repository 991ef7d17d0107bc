/*
 * Wraps one use of a prepared statement: bind the parameters, step, then read columns while the
 * row is current. The destructor resets the statement and clears its bindings, which makes the
 * same handle ready for the next use.
 */
#include "statement.h"

namespace yb::store_detail {

StatementUse::~StatementUse() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int StatementUse::bindText(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(m_statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int StatementUse::bindInt(int index, std::int64_t value) {
    return sqlite3_bind_int64(m_statement, index, value);
}

int StatementUse::bindReal(int index, double value) {
    return sqlite3_bind_double(m_statement, index, value);
}

int StatementUse::step() {
    return sqlite3_step(m_statement);
}

std::string StatementUse::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // SQL NULL comes back as a null pointer and is read as an empty string.
    if (!text) return {};
    // Taking the byte count from SQLite keeps text with embedded zero bytes whole; it is asked for
    // after the text, since fetching the text may convert the value.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index)));
}

StoredValue StatementUse::columnValue(int index) const {
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return std::int64_t{sqlite3_column_int64(m_statement, index)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    default:
        return columnText(index);
    }
}

} // namespace yb::store_detail
