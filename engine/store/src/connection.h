#pragma once
// An open, checked store database and the statements kept prepared on it.
#include "engine/store/store.h"
#include "file_checks.h"
#include "statement.h"
#include "value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yb {

class Store::Connection {
public:
    using Failure = store_detail::OpenFailure;

    // Null, with failure filled in, when the file cannot serve as a store.
    static std::unique_ptr<Connection> openFile(const std::filesystem::path& file, Failure& failure);
    // Throws std::bad_alloc when SQLite cannot get the memory for an empty database.
    static std::unique_ptr<Connection> openMemory();

    const std::filesystem::path& file() const { return m_file; }

    bool putInt(std::string_view key, std::int64_t value);
    bool putReal(std::string_view key, double value);
    bool putText(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    bool removeAll();

    std::optional<store_detail::StoredValue> get(std::string_view key) const;
    std::vector<std::pair<std::string, store_detail::StoredValue>> all() const;

private:
    Connection(store_detail::Db db, std::filesystem::path file);
    int prepareStatements();
    template <typename Bind>
    bool write(sqlite3_stmt* statement, std::string_view verb, std::optional<std::string_view> key,
               Bind bind);
    void reportFailure(std::string_view verb, std::optional<std::string_view> key) const;

    store_detail::Db m_db;
    std::filesystem::path m_file;
    store_detail::Statement m_put;
    store_detail::Statement m_get;
    store_detail::Statement m_remove;
    store_detail::Statement m_removeAll;
    store_detail::Statement m_all;
};

} // namespace yb
