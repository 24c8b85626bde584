#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/time/Time.h"

namespace app {

// What the command line asks of a run.
struct LaunchOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;  // the user's data folder when absent
    std::optional<uint64_t> seed;                  // from the clock when absent
    std::optional<engine::Instant> clock;          // the real clock when absent
    std::optional<std::string> script;             // "-" = standard input
    double dt = 1.0 / 60.0;                        // real seconds per headless frame
    int width = 540;
    int height = 960;
    bool resolutionGiven = false;  // else the window shrinks to fit the display
    bool fullscreen = false;
    // --safe-area: pixels at the window's edges the game treats as covered.
    struct Insets {
        int top = 0, right = 0, bottom = 0, left = 0;
    } safeArea;
    std::optional<int> msaa;  // antialiasing samples (0, 2, 4); chosen from the device when absent
    bool autoplay = false;    // --autoplay: the bot plays instead of a script
    int autoplayLevels = 0;   // normal rounds the bot plays
    std::optional<std::filesystem::path> balanceReport;  // --balance-report: CSV file to write
};

// A run that ends before it starts: --help, --version or a bad command line.
struct CommandLineExit {
    int code = 0;
    std::string text;  // for standard output when code is 0, else for standard error
};

struct CommandLineResult {
    std::optional<CommandLineExit> exit;
    LaunchOptions options;  // meaningful only without `exit`
};

class CommandLine {
public:
    static constexpr int EXIT_USAGE = 2;
    static constexpr int MAX_RESOLUTION = 16384;
    static constexpr double MAX_DT = 1.0;
    static constexpr int MAX_AUTOPLAY_LEVELS = 100000;

    // argv[0] is the program and is skipped.
    static CommandLineResult Parse(int argc, const char* const* argv);
    // The arguments after the program name.
    static CommandLineResult Parse(const std::vector<std::string>& args);

    static std::string Usage();
    static std::string VersionText();

    // Why `file` cannot be written (a folder, a missing folder, no permission), or nothing.
    static std::optional<std::string> CheckOutputFile(const std::filesystem::path& file);

    // Fills the defaults that depend on the machine: data folder, seed and clock.
    static SessionOptions ToSessionOptions(const LaunchOptions& options);
};

}  // namespace app
