#pragma once
// What the fuzz targets share: the input as text, a log that goes nowhere (a fuzzer feeds
// millions of inputs, most of them errors), the game's own world, and a scratch file for loaders
// that read files.
#include "engine/core.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace yb::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences the log for the rest of the process; call first in every input.
inline void quietLog() {
    static const bool once = (setLogSink([](LogLevel, std::string_view) {}), true);
    (void)once;
}

// Aborts, so that the fuzzer keeps the input, when a loader breaks a promise of its interface.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// A folder of this process's own under the temporary folder, made on first use and removed at
// exit.
inline const std::filesystem::path& scratchFolder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("yb-fuzz-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes `bytes` to `file` (under scratchFolder()), replacing what was there.
inline std::filesystem::path writeScratch(const std::filesystem::path& file, std::string_view bytes) {
    const auto path = scratchFolder() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace yb::fuzz
