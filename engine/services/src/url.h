#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace yb::detail {

// Whether an address starts with http:// or https:// (in any letter case): the only kinds the
// game fetches or hands to the system.
inline bool hasWebScheme(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

} // namespace yb::detail
