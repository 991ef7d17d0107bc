#pragma once
// Getting a usable connection for a store file whatever state the file is in.
#include "connection.h"

#include <filesystem>
#include <memory>

namespace yb::store_detail {

// The file's connection, or one to a fresh file after the damaged one was moved aside, or as a
// last resort one in memory. Each fallback writes an error line.
std::unique_ptr<Store::Connection> connectOrRecover(const std::filesystem::path& file);

} // namespace yb::store_detail
