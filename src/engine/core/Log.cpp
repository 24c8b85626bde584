/*
 * Keeps one process-wide log: written lines wait in a pending list until TakeSince hands them
 * over, and errors are counted separately. The count therefore survives both reading and the
 * dropping of old lines, until Clear resets it.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::vector<LogLine> pending;
    int errors = 0;
    bool echo = false;
};
LogState& State() {
    static LogState state;
    return state;
}
constexpr size_t MAX_PENDING = 100000;  // a log nobody reads must not grow without end
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::INFO, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
void Log::Error(std::string_view text) { Write(LogLevel::ERROR, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level == LogLevel::ERROR) s.errors++;
    // Dropping the oldest half at once means the costly shift happens once per 50000 further
    // writes, not on each one.
    if (s.pending.size() >= MAX_PENDING) s.pending.erase(s.pending.begin(), s.pending.begin() + MAX_PENDING / 2);
    s.pending.push_back({level, std::string(text)});
    // A string_view need not end in a zero, so its length is passed as the precision.
    if (s.echo) std::fprintf(stderr, "%s %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

std::vector<LogLine> Log::TakeSince() {
    std::vector<LogLine> out;
    out.swap(State().pending);
    return out;
}

int Log::ErrorCount() { return State().errors; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::Clear() {
    State().pending.clear();
    State().errors = 0;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::INFO: return "info";
        case LogLevel::WARNING: return "warning";
        case LogLevel::ERROR: return "error";
    }
    return "info";
}

}  // namespace engine
