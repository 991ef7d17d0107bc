#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace yb {
namespace {

// Lines of ordinary length stay on the stack; longer ones still log whole.
using LineBuffer = fmt::basic_memory_buffer<char, 512>;

void printToStdout(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::fwrite(kErrorMarker.data(), 1, kErrorMarker.size(), stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

LogSink& sink() {
    static LogSink s;
    return s;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Lines often carry text from outside (a web answer, a name from a file). A newline in it would
// start a forged line of its own ("error: injected"), an escape code would steer the terminal.
void escapeControls(std::string_view text, LineBuffer& out) {
    auto to = std::back_inserter(out);
    for (unsigned char c : text) {
        if (c == '\n') fmt::format_to(to, "\\n");
        else if (c == '\r') fmt::format_to(to, "\\r");
        else if (c == '\t') fmt::format_to(to, "\\t");
        else if (isControl(c)) fmt::format_to(to, "\\x{:02x}", c);
        else out.push_back(static_cast<char>(c));
    }
}

void emit(LogLevel level, std::string_view text) {
    LineBuffer escaped;
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return isControl(c); })) {
        escapeControls(text, escaped);
        text = {escaped.data(), escaped.size()};
    }
    if (sink()) sink()(level, text);
    else printToStdout(level, text);
}

} // namespace

void logLine(std::string_view text) { emit(LogLevel::Plain, text); }
void logError(std::string_view text) { emit(LogLevel::Error, text); }

void logFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    LineBuffer line;
    fmt::vformat_to(std::back_inserter(line), format, args);
    emit(level, {line.data(), line.size()});
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace yb
