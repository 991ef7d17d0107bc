#pragma once
// Values as SQLite holds them and their conversion to what the store's getters return.
#include "engine/store/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace yb::store_detail {

// A value's SQLite storage class is its kind: integer, real or text.
using StoredValue = std::variant<std::int64_t, double, std::string>;

std::optional<int> asInt(const StoredValue& value);
std::optional<float> asFloat(const StoredValue& value);
const std::string* asString(const StoredValue& value);

StoreEntry describe(std::string key, const StoredValue& value);

} // namespace yb::store_detail
