/*
 * Turns program arguments into LaunchOptions, or into an exit with a code and a text. One table
 * drives both parsing and the help: Parse looks a name up there, finds its value and hands it to
 * the entry's apply function, which checks it and writes it into a shared ParseState. The first
 * bad argument ends parsing. Defaults that depend on other options are settled after the loop, and
 * those that depend on the machine wait for ToSessionOptions, which is called separately.
 */
#include "app/CommandLine.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/core/Chars.h"
#include "engine/prefs/DataFolder.h"
#include "game/core/DateStamp.h"

#ifndef OUTPOST_VERSION
// Fallback for builds that do not define the version.
#define OUTPOST_VERSION "unknown"
#endif

namespace app {
namespace {

constexpr const char* PROGRAM = "outpost16";
// Used in headless runs without --resolution; LaunchOptions itself starts with the smaller window
// size.
constexpr int HEADLESS_WIDTH = 1080;
constexpr int HEADLESS_HEIGHT = 1920;

// What the apply functions write to. An option that ends the run sets `exit`, which Parse tests
// after each option.
struct ParseState {
    LaunchOptions options;
    std::optional<CommandLineExit> exit;
};

// Applies an option's value; returns why the value is unusable, or nothing.
using Apply = std::optional<std::string> (*)(ParseState&, std::string_view value);

// One row of the option table. `valueName` decides whether a value is required and is also the
// placeholder shown in the help and in the "needs a value" message.
struct OptionInfo {
    const char* name;
    const char* valueName;  // nullptr for a flag
    const char* help;
    Apply apply;
};

// Accepts text only when the parser used all of it, so "12x" and "" give nothing. "Whole" refers
// to the text, not the number: --dt uses it with double.
template <class N>
std::optional<N> ParseWhole(std::string_view text) {
    N value{};
    auto [end, ec] = engine::ParseChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A width or height from 1 to MAX_RESOLUTION; zero is refused here, while ApplySafeArea accepts it
// for its edges.
std::optional<int> ParseSide(std::string_view text) {
    auto side = ParseWhole<int>(text);
    if (!side || *side < 1 || *side > CommandLine::MAX_RESOLUTION) return std::nullopt;
    return side;
}

std::optional<std::string> ApplyDataDir(ParseState& s, std::string_view value) {
    if (value.empty()) return "the folder name is empty";
    // The name is only recorded here; ToSessionOptions resolves it to the folder used.
    s.options.dataDir = std::filesystem::path(std::string(value));
    return std::nullopt;
}

std::optional<std::string> ApplySeed(ParseState& s, std::string_view value) {
    auto seed = ParseWhole<uint64_t>(value);
    if (!seed) return "must be a whole number from 0 to 18446744073709551615";
    s.options.seed = *seed;
    return std::nullopt;
}

std::optional<std::string> ApplyClock(ParseState& s, std::string_view value) {
    auto at = game::DateStamp::ParseIso(value);
    if (!at) return "must be an ISO date and time with a zone, e.g. 2026-03-01T12:00:00Z";
    s.options.clock = *at;
    return std::nullopt;
}

std::optional<std::string> ApplyScript(ParseState& s, std::string_view value) {
    if (value.empty()) return "the file name is empty";
    s.options.script = std::string(value);
    return std::nullopt;
}

std::optional<std::string> ApplyDt(ParseState& s, std::string_view value) {
    auto dt = ParseWhole<double>(value);
    // The finiteness test is needed because NaN fails every comparison and would slip through the
    // two range checks.
    if (!dt || !std::isfinite(*dt) || *dt <= 0 || *dt > CommandLine::MAX_DT)
        return "must be a number of seconds more than 0 and at most 1";
    s.options.dt = *dt;
    return std::nullopt;
}

std::optional<std::string> ApplyResolution(ParseState& s, std::string_view value) {
    // For "1080x1920" the split is at 4, giving "1080" and "1920". A second x stays in the height
    // part, so "10x20x30" fails there as not a number.
    size_t x = value.find_first_of("xX");
    std::optional<int> w = x == std::string_view::npos ? std::nullopt : ParseSide(value.substr(0, x));
    std::optional<int> h = x == std::string_view::npos ? std::nullopt : ParseSide(value.substr(x + 1));
    if (!w || !h) return "must be WIDTHxHEIGHT, each from 1 to " + std::to_string(CommandLine::MAX_RESOLUTION);
    s.options.width = *w;
    s.options.height = *h;
    // Keeps Parse from replacing this size with the headless default.
    s.options.resolutionGiven = true;
    return std::nullopt;
}

// TOP,RIGHT,BOTTOM,LEFT in pixels, as a notch and a home bar would take them.
std::optional<std::string> ApplySafeArea(ParseState& s, std::string_view value) {
    int sides[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        size_t comma = value.find(',');
        // The first three sides must be followed by a comma and the fourth must not be, so both
        // "1,2,3" and "1,2,3,4,5" are refused.
        if ((i < 3) != (comma != std::string_view::npos)) return "must be TOP,RIGHT,BOTTOM,LEFT in pixels";
        auto side = ParseWhole<int>(value.substr(0, comma));
        if (!side || *side < 0 || *side > CommandLine::MAX_RESOLUTION)
            return "each side must be a whole number of pixels from 0 to " +
                   std::to_string(CommandLine::MAX_RESOLUTION);
        sides[i] = *side;
        // Drops the side just read and its comma. "80,0,40,0" leaves "0,40,0" after the first pass
        // and ends as top 80, right 0, bottom 40, left 0.
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    s.options.safeArea = {sides[0], sides[1], sides[2], sides[3]};
    return std::nullopt;
}

std::optional<std::string> ApplyMsaa(ParseState& s, std::string_view value) {
    auto samples = ParseWhole<int>(value);
    // 0 is stored as an explicit "off", which differs from leaving the optional empty and letting
    // the device decide.
    if (!samples || (*samples != 0 && *samples != 2 && *samples != 4)) return "must be 0 (off), 2 or 4";
    s.options.msaa = *samples;
    return std::nullopt;
}

std::optional<std::string> ApplyAutoplay(ParseState& s, std::string_view value) {
    auto levels = ParseWhole<int>(value);
    if (!levels || *levels < 1 || *levels > CommandLine::MAX_AUTOPLAY_LEVELS)
        return "must be a whole number of levels from 1 to " + std::to_string(CommandLine::MAX_AUTOPLAY_LEVELS);
    s.options.autoplay = true;
    s.options.autoplayLevels = *levels;
    return std::nullopt;
}

std::optional<std::string> ApplyBalanceReport(ParseState& s, std::string_view value) {
    if (value.empty()) return "the file name is empty";
    const std::filesystem::path csv{std::string(value)};
    // The plot's name comes from the table's: "out.csv" also needs "out.png" to be writable.
    std::filesystem::path png = csv;
    png.replace_extension(".png");
    // The report is written after minutes of play: a path that cannot take it is refused now.
    for (const std::filesystem::path& file : {csv, png})
        if (auto why = CommandLine::CheckOutputFile(file)) return why;
    s.options.balanceReport = csv;
    return std::nullopt;
}

// The table behind parsing and help, built on first use; its order is the order of the help. The
// array size must match the number of entries: with too few, the leftover ones have a null name,
// which FindOption and Usage would read.
const std::array<OptionInfo, 14>& Options() {
    static const std::array<OptionInfo, 14> OPTIONS = {{
        {"--headless", nullptr, "run without a window or audio device",
         [](ParseState& s, std::string_view) -> std::optional<std::string> {
             s.options.headless = true;
             return std::nullopt;
         }},
        {"--data-dir", "DIR", "folder of the preference store and events.jsonl (default: the user's data folder)",
         ApplyDataDir},
        {"--seed", "N", "seed of the game's random generator (default: from the clock)", ApplySeed},
        {"--clock", "ISO", "device clock at start, e.g. 2026-03-01T12:00:00Z (default: the real clock)", ApplyClock},
        {"--script", "FILE", "run the console commands in FILE (- = standard input)", ApplyScript},
        {"--dt", "S", "real seconds per headless frame, more than 0 and at most 1 (default: 1/60)", ApplyDt},
        {"--resolution", "WxH",
         "screen size in pixels (default: 1080x1920 headless; window 540x960, smaller if the display is)",
         ApplyResolution},
        {"--safe-area", "T,R,B,L",
         "pixels at the window's top, right, bottom and left edges that the UI keeps clear, as a notch (default: "
         "0,0,0,0)",
         ApplySafeArea},
        {"--autoplay", "LEVELS", "the bot plays LEVELS normal rounds (horde now and then) and reports each",
         ApplyAutoplay},
        {"--balance-report", "FILE", "the bot plays levels 1-100 over several seeds; writes FILE (CSV) and a plot",
         ApplyBalanceReport},
        {"--msaa", "N", "window antialiasing samples: 0 (off), 2 or 4 (default: off under software OpenGL, else 4)",
         ApplyMsaa},
        {"--fullscreen", nullptr, "open the window full screen (the game keeps its portrait shape, centred)",
         [](ParseState& s, std::string_view) -> std::optional<std::string> {
             s.options.fullscreen = true;
             return std::nullopt;
         }},
        {"--help", nullptr, "show this help and exit",
         [](ParseState& s, std::string_view) -> std::optional<std::string> {
             s.exit = CommandLineExit{0, CommandLine::Usage()};
             return std::nullopt;
         }},
        {"--version", nullptr, "show the version and exit",
         [](ParseState& s, std::string_view) -> std::optional<std::string> {
             s.exit = CommandLineExit{0, CommandLine::VersionText()};
             return std::nullopt;
         }},
    }};
    return OPTIONS;
}

// Names must match in full, with no abbreviations. The pointer stays valid because the table is
// static.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& option : Options())
        if (name == option.name) return &option;
    return nullptr;
}

// Makes the result for a bad command line: the usage exit code and two lines, the reason and a
// pointer to --help. The options in it are left at their defaults.
CommandLineResult Refuse(const std::string& why) {
    CommandLineResult result;
    result.exit = CommandLineExit{CommandLine::EXIT_USAGE, std::string(PROGRAM) + ": " + why + "\nTry '" + PROGRAM +
                                                               " --help' for the list of options.\n"};
    return result;
}

// A following argument that is itself an option is not taken as a value, so
// `--data-dir --headless` reports the missing folder instead of creating one.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

}  // namespace

CommandLineResult CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts after the program name; null entries are skipped, since a std::string cannot be built
    // from one.
    for (int i = 1; i < argc; i++)
        if (argv[i]) args.emplace_back(argv[i]);
    return Parse(args);
}

// Reads left to right, so a repeated option overrides the earlier one, and whichever of an error
// or an exit comes first wins: `--help --bogus` shows the help, `--bogus --help` is refused.
CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) {
    ParseState state;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        // `--dt=0.5` splits at 4 into "--dt" and "0.5". Without an equals sign `eq` is npos, and
        // the substr below then takes the whole argument as the name.
        size_t eq = LooksLikeOption(arg) ? arg.find('=') : std::string::npos;
        std::string name = arg.substr(0, eq);
        const OptionInfo* option = FindOption(name);
        if (!option)
            return Refuse((name.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + name + "'");
        std::string value;
        if (eq != std::string::npos) {
            // An equals sign is refused on a flag even when nothing follows it, as in
            // `--headless=`.
            if (!option->valueName) return Refuse("option " + name + " takes no value");
            value = arg.substr(eq + 1);
        } else if (option->valueName) {
            // A lone "-" does not look like an option, so `--script -` can name standard input.
            if (i + 1 >= args.size() || LooksLikeOption(args[i + 1]))
                return Refuse("option " + name + " needs a value (" + option->valueName + ")");
            // Advancing the index consumes the value, so the loop does not read it as an option of
            // its own.
            value = args[++i];
        }
        if (auto why = option->apply(state, value))
            return Refuse("bad value '" + value + "' for " + name + ": " + *why);
        if (state.exit) return {state.exit, state.options};
    }
    // Done after the loop so that --headless and --resolution work in either order.
    if (state.options.headless && !state.options.resolutionGiven) {
        state.options.width = HEADLESS_WIDTH;
        state.options.height = HEADLESS_HEIGHT;
    }
    return {std::nullopt, state.options};
}

std::string CommandLine::Usage() {
    std::string text = std::string("Usage: ") + PROGRAM + " [OPTION]...\n" +
                       "Runs Outpost 16. With --script, runs the automation console's commands.\n\nOptions:\n";
    constexpr size_t COLUMN = 22;
    for (const OptionInfo& option : Options()) {
        std::string left =
            std::string("  ") + option.name + (option.valueName ? std::string(" ") + option.valueName : "");
        // Pads to a column of 22 with at least one space before the help. "  --dt S" grows from 8
        // to 22 characters, while "  --balance-report FILE" is already 23 and becomes 24.
        left.resize(std::max(left.size() + 1, COLUMN), ' ');
        text += left + option.help + "\n";
    }
    text += "\nA script run exits 0 when every command succeeded and 1 otherwise; a bad command line exits 2.\n";
    return text;
}

// Checks by asking for permissions, without creating or opening anything, so a refused command
// line leaves no empty file behind. The answer holds for the moment of the call.
std::optional<std::string> CommandLine::CheckOutputFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form does not throw. If the status cannot be read, the path counts as not
    // existing and the folder check below decides.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) return file.string() + " is not a regular file";
        if (::access(file.c_str(), W_OK) != 0) return file.string() + " cannot be written: " + std::strerror(errno);
        return std::nullopt;
    }
    // A bare file name has no parent path, so the current folder is checked instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    // Making a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "no file can be made in " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::string CommandLine::VersionText() { return std::string(PROGRAM) + " " + OUTPOST_VERSION + "\n"; }

// Carries over only what a session needs; window and bot settings stay in LaunchOptions.
SessionOptions CommandLine::ToSessionOptions(const LaunchOptions& options) {
    using namespace std::chrono;
    SessionOptions s;
    std::optional<std::string> dir;
    if (options.dataDir) dir = options.dataDir->string();
    s.dataDir = engine::DataFolder::Resolve(dir);
    // Without --seed the system clock's tick count is used, so separate runs get different seeds.
    s.seed = options.seed.value_or(static_cast<uint64_t>(system_clock::now().time_since_epoch().count()));
    // The system clock may tick finer than a millisecond; the cast cuts it to the precision used
    // for the session clock.
    s.clockStart = options.clock.value_or(time_point_cast<milliseconds>(system_clock::now()));
    s.dt = options.dt;
    s.width = options.width;
    s.height = options.height;
    return s;
}

}  // namespace app
