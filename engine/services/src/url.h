#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace yb::detail {

// Whether an address starts with http:// or https:// (in any letter case): the only kinds the
// game fetches or hands to the system.
inline std::string schemeOf(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

inline bool hasWebScheme(std::string_view url) {
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https";
}

// Links may also open the device's app store (the rating link); never a file or a program.
inline bool hasLinkScheme(std::string_view url) { return hasWebScheme(url) || schemeOf(url) == "market"; }

} // namespace yb::detail
