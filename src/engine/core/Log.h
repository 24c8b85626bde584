#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: every line is kept so the console can read back what was
// written since it last asked; lines also go to stderr when echo is on.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines written since the previous call, then forgets them.
    static std::vector<LogLine> TakeSince();
    static int ErrorCount();
    static void SetEcho(bool echo);
    static void Clear();
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
