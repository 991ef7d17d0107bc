#include "engine/core/log.h"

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

void emit(LogLevel level, std::string_view text) {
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
