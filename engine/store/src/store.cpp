/*
 * Offers typed reads and writes of key-value pairs on top of one connection, which is either
 * backed by a file or held in memory. Writes and deletions pass their result through committed(),
 * which runs the commit hook on success. Reads fetch the stored variant and convert it strictly,
 * so the caller's fallback stands in for a missing key as well as for a value of another kind.
 */
#include "engine/store/store.h"

#include "engine/core/world.h"

#include "connection.h"
#include "engine/core/log.h"
#include "recovery.h"

#include <fmt/format.h>

#include <cmath>

namespace yb {

Store::Store(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
    // Absolute, so that a relative name such as ":memory:" is never taken for SQLite's special names.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // If the path cannot be made absolute, it is used as given.
    if (ec) absolute = file;
    return std::unique_ptr<Store>(new Store(store_detail::connectOrRecover(absolute)));
}

std::unique_ptr<Store> Store::openInMemory() {
    return std::unique_ptr<Store>(new Store(Connection::openMemory()));
}

const std::filesystem::path& Store::file() const {
    return m_connection->file();
}

bool Store::setInt(std::string_view key, int value) {
    return committed(m_connection->putInt(key, value));
}

bool Store::setFloat(std::string_view key, float value) {
    // SQLite turns a bound NaN into NULL, which is none of the three stored kinds, so it is
    // refused before the write. Infinities pass.
    if (std::isnan(value)) {
        logError(fmt::format("store: could not save \"{}\" (NaN is not a storable number)", key));
        return false;
    }
    return committed(m_connection->putReal(key, value));
}

bool Store::setString(std::string_view key, std::string_view value) {
    return committed(m_connection->putText(key, value));
}

int Store::getInt(std::string_view key, int fallback) const {
    const auto value = m_connection->get(key);
    // Kinds are not converted: a key saved with setFloat as 2.0 gives the fallback here, not 2. An
    // integer outside int's range does so too.
    return value ? store_detail::asInt(*value).value_or(fallback) : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    const auto value = m_connection->get(key);
    return value ? store_detail::asFloat(*value).value_or(fallback) : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const auto value = m_connection->get(key);
    // The pointer leads into `value`, so that local has to live until the text is copied below.
    const std::string* text = value ? store_detail::asString(*value) : nullptr;
    return text ? *text : std::string(fallback);
}

bool Store::hasKey(std::string_view key) const {
    // True for a value of any kind, so a typed getter may still return its fallback for this key.
    return m_connection->get(key).has_value();
}

bool Store::deleteKey(std::string_view key) {
    return committed(m_connection->remove(key));
}

bool Store::deleteAll() {
    return committed(m_connection->removeAll());
}

std::vector<StoreEntry> Store::entries() const {
    std::vector<StoreEntry> out;
    for (auto& [key, value] : m_connection->all())
        out.push_back(store_detail::describe(std::move(key), value));
    return out;
}

bool Store::committed(bool ok) {
    // The hook runs only after the connection has reported success; a failed write leaves it
    // uncalled.
    if (ok && m_commitHook) m_commitHook();
    return ok;
}

Store* Store::current() {
    World* world = World::current();
    return world ? &world->service<Store>() : nullptr;
}

} // namespace yb
