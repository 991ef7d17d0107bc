#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace yb {
namespace {

void printToStdout(LogLevel level, std::string_view text) {
    std::string line;
    if (level == LogLevel::Error) line += kErrorMarker;
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

LogSink& sink() {
    static LogSink s;
    return s;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Lines often carry text from outside (a web answer, a name from a file). A newline in it would
// start a forged line of its own ("error: injected"), an escape code would steer the terminal.
std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (isControl(c)) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

void emit(LogLevel level, std::string_view text) {
    std::string escaped;
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return isControl(c); })) {
        escaped = escapeControls(text);
        text = escaped;
    }
    if (sink()) sink()(level, text);
    else printToStdout(level, text);
}

} // namespace

void logLine(std::string_view text) { emit(LogLevel::Plain, text); }
void logError(std::string_view text) { emit(LogLevel::Error, text); }

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace yb
