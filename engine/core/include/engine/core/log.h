#pragma once
// The game's log: plain lines and error lines. The headless runner prints every line exactly as
// written; error lines carry a marker so scripts and tests can tell them apart. Every line stays one
// line: control characters in the text (newlines, terminal escape codes) reach the sink escaped,
// as \n, \r, \t or \xNN, so text from outside may be logged as it came.
//
// Logging costs no heap allocation for lines of ordinary length, so a frame may log freely:
// logLinef/logErrorf format into a buffer on the stack.
#include <fmt/core.h>

#include <functional>
#include <string_view>

namespace yb {

enum class LogLevel { Plain, Error };

// Prefix the default sink puts in front of error lines.
inline constexpr std::string_view kErrorMarker = "error: ";

using LogSink = std::function<void(LogLevel, std::string_view)>;

void logLine(std::string_view text);
void logError(std::string_view text);

// Formatted lines, in fmt's syntax.
void logFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
template <class... Args>
void logLinef(fmt::format_string<Args...> format, Args&&... args) {
    logFormatted(LogLevel::Plain, format, fmt::make_format_args(args...));
}
template <class... Args>
void logErrorf(fmt::format_string<Args...> format, Args&&... args) {
    logFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}

// Replaces where lines go (tests capture them). An empty sink restores printing to stdout.
// Returns the previous sink so a scope can put it back.
LogSink setLogSink(LogSink sink);

} // namespace yb
