/*
 * Checks how program arguments become launch options, and how those become session options. Parse
 * gives back both the options and an optional exit; a set exit means the program should stop with
 * that code and text, so tests look at it before they trust the options. Refused arguments run
 * through one parameterized test, while accepted ones are compared field by field.
 * ToSessionOptions is the second stage, where options left unset get their values.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/CommandLine.h"
#include "engine/PrefsTestFolder.h"

namespace {

using app::CommandLine;
using app::LaunchOptions;
using namespace std::chrono_literals;

// One bad command line. A quoted entry such as "'-1'" demands that the message repeat the
// offending value, while an unquoted one such as "--seed" is met by the option's name alone.
struct Refusal {
    std::vector<std::string> args;
    std::string mentions;  // the option or value the message must name
};

class CommandLineRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusals, ExitTwoNamingTheCulpritWithAHint) {
    const Refusal& c = GetParam();
    auto r = CommandLine::Parse(c.args);
    // An assert, since the checks below dereference the optional.
    ASSERT_TRUE(r.exit.has_value());
    EXPECT_EQ(r.exit->code, 2);
    EXPECT_NE(r.exit->text.find(c.mentions), std::string::npos) << r.exit->text;
    EXPECT_NE(r.exit->text.find("--help"), std::string::npos) << r.exit->text;
}

// Several rows sit just outside a limit or look valid at first sight. 99999999999999999999 is all
// digits but exceeds the largest 64-bit seed, 18446744073709551615. "nan" and "inf" are texts that
// number parsers commonly accept, so --dt has to refuse them itself. "0x100" means width 0 and
// height 100, not a hexadecimal number. The safe area takes exactly four values, so three, five or
// an empty one between commas all fail.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CommandLineRefusals,
    testing::Values(
        Refusal{{"--bogus"}, "'--bogus'"}, Refusal{{"stray"}, "'stray'"}, Refusal{{"--headless=yes"}, "--headless"},
        Refusal{{"--seed"}, "--seed"},                        // missing value at the end
        Refusal{{"--data-dir", "--headless"}, "--data-dir"},  // an option is not a value
        Refusal{{"--seed", "-1"}, "'-1'"}, Refusal{{"--seed", "12abc"}, "'12abc'"},
        Refusal{{"--seed", "99999999999999999999"}, "--seed"}, Refusal{{"--dt", "0"}, "--dt"},
        Refusal{{"--dt", "1.5"}, "--dt"}, Refusal{{"--dt", "nan"}, "--dt"}, Refusal{{"--dt", "inf"}, "--dt"},
        Refusal{{"--dt", "-0.1"}, "--dt"}, Refusal{{"--resolution", "1080"}, "--resolution"},
        Refusal{{"--resolution", "0x100"}, "'0x100'"}, Refusal{{"--resolution", "100x16385"}, "--resolution"},
        Refusal{{"--resolution", "-5x10"}, "--resolution"}, Refusal{{"--resolution", "10x10x10"}, "--resolution"},
        Refusal{{"--clock", "2026-03-01T12:00:00"}, "--clock"},  // no zone
        Refusal{{"--clock", "yesterday"}, "'yesterday'"}, Refusal{{"--script", ""}, "--script"},
        Refusal{{"--safe-area", "10,0,0"}, "--safe-area"}, Refusal{{"--safe-area", "10,0,0,0,0"}, "--safe-area"},
        Refusal{{"--safe-area", "10,-1,0,0"}, "'10,-1,0,0'"}, Refusal{{"--safe-area", "10,,0,0"}, "--safe-area"},
        Refusal{{"--safe-area", "a,b,c,d"}, "--safe-area"}, Refusal{{"--msaa", "3"}, "--msaa"},
        Refusal{{"--msaa", "-1"}, "--msaa"}, Refusal{{"--msaa", "four"}, "'four'"},
        // Refused before the minutes of play, not when the report is written.
        Refusal{{"--balance-report", "/"}, "--balance-report"},
        Refusal{{"--balance-report", "/tmp"}, "not a regular file"},
        Refusal{{"--balance-report", "/no-such-folder-outpost16/report.csv"}, "does not exist"}));

TEST(CommandLine, TheBalanceReportNeedsBothOfItsFilesWritableBeforeItPlays) {
    PrefsTestFolder folder;
    const std::filesystem::path csv = folder.Path() / "report.csv";
    // Only the CSV is named; the plot's path is derived from it by swapping the extension. With
    // neither file present the option is accepted, which shows that the later refusal comes from
    // the directory alone.
    auto taken = CommandLine::Parse(std::vector<std::string>{"--balance-report", csv.string()});
    ASSERT_FALSE(taken.exit.has_value()) << taken.exit->text;
    EXPECT_EQ(taken.options.balanceReport, csv);

    std::filesystem::create_directory(folder.Path() / "report.png");  // where the plot goes
    auto refused = CommandLine::Parse(std::vector<std::string>{"--balance-report", csv.string()});
    ASSERT_TRUE(refused.exit.has_value());
    EXPECT_EQ(refused.exit->code, 2);
    EXPECT_NE(refused.exit->text.find("report.png is not a regular file"), std::string::npos) << refused.exit->text;
}

TEST(CommandLine, HelpListsEveryOptionAndExitsZero) {
    // The unknown --bogus after --help would give exit code 2 by itself; the expected 0 shows that
    // help wins over it.
    auto r = CommandLine::Parse(std::vector<std::string>{"--headless", "--help", "--bogus"});
    ASSERT_TRUE(r.exit.has_value());
    EXPECT_EQ(r.exit->code, 0);
    for (const char* option :
         {"--headless", "--data-dir DIR", "--seed N", "--clock ISO", "--script FILE", "--dt S", "--resolution WxH",
          "--safe-area T,R,B,L", "--msaa N", "--fullscreen", "--help", "--version"})
        EXPECT_NE(r.exit->text.find(option), std::string::npos) << option;
}

TEST(CommandLine, VersionPrintsProgramAndVersion) {
    auto r = CommandLine::Parse(std::vector<std::string>{"--version"});
    ASSERT_TRUE(r.exit.has_value());
    EXPECT_EQ(r.exit->code, 0);
    // The text is compared whole, so a script can rely on a single line with nothing around it.
    EXPECT_EQ(r.exit->text, std::string("outpost16 ") + OUTPOST_VERSION + "\n");
}

TEST(CommandLine, DefaultsDependOnHeadless) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    // The last two cases give a size before and after --headless and expect the same result. The
    // default size can therefore be settled only once all arguments are read, or a late --headless
    // would overwrite 720x1280 with 1080x1920. The capital X in the last case is accepted as a
    // separator too.
    for (const Case& c : {Case{{}, 540, 960}, Case{{"--headless"}, 1080, 1920},
                          Case{{"--headless", "--resolution", "720x1280"}, 720, 1280},
                          Case{{"--resolution", "720X1280", "--headless"}, 720, 1280}}) {
        auto r = CommandLine::Parse(c.args);
        ASSERT_FALSE(r.exit.has_value());
        EXPECT_EQ(r.options.width, c.width);
        EXPECT_EQ(r.options.height, c.height);
        EXPECT_DOUBLE_EQ(r.options.dt, 1.0 / 60.0);
        // These stay empty instead of holding a default, so later code can tell "not given" from a
        // given value.
        EXPECT_FALSE(r.options.seed.has_value());
        EXPECT_FALSE(r.options.clock.has_value());
        EXPECT_FALSE(r.options.dataDir.has_value());
        EXPECT_FALSE(r.options.script.has_value());
        EXPECT_FALSE(r.options.msaa.has_value());
    }
}

TEST(CommandLine, ScenarioCommandLineParsesEveryValue) {
    // Element 0 is the program name, which this overload has to skip; parsed as an argument it
    // would be refused like "stray". The list also covers the --dt=0.5 form, the largest 64-bit
    // seed and "-" as a script name, which counts as a value despite its dash.
    const char* argv[] = {"outpost16",  "--headless",
                          "--data-dir", "/tmp/w/data",
                          "--seed",     "18446744073709551615",
                          "--clock",    "2026-03-01T12:00:00.250+01:00",
                          "--script",   "-",
                          "--dt=0.5",   "--fullscreen",
                          "--msaa",     "2"};
    auto r = CommandLine::Parse(static_cast<int>(std::size(argv)), argv);
    ASSERT_FALSE(r.exit.has_value()) << r.exit->text;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.msaa, 2);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/w/data"));
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.script, "-");
    EXPECT_DOUBLE_EQ(o.dt, 0.5);
    // 2026-03-01T11:00:00.250Z
    auto expected =
        engine::Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1).time_since_epoch() + 11h + 250ms);
    EXPECT_EQ(o.clock, expected);
}

TEST(CommandLine, TheWindowFitsTheDisplayUnlessASizeIsGivenAndTakesANotch) {
    auto plain = CommandLine::Parse(std::vector<std::string>{});
    // The flag is needed because width and height hold defaults even when no size was given.
    EXPECT_FALSE(plain.options.resolutionGiven);
    EXPECT_EQ(plain.options.safeArea.top + plain.options.safeArea.bottom, 0);
    auto given = CommandLine::Parse(std::vector<std::string>{"--resolution", "1280x720", "--safe-area", "88,0,34,12"});
    ASSERT_FALSE(given.exit.has_value()) << given.exit->text;
    EXPECT_TRUE(given.options.resolutionGiven);
    // The four numbers run top, right, bottom, left, so 88,0,34,12 puts 12 on the left. Different
    // values on each side expose a swapped pair.
    EXPECT_EQ(given.options.safeArea.top, 88);
    EXPECT_EQ(given.options.safeArea.right, 0);
    EXPECT_EQ(given.options.safeArea.bottom, 34);
    EXPECT_EQ(given.options.safeArea.left, 12);
}

TEST(CommandLine, SessionOptionsKeepGivenValuesAndFillTheRest) {
    auto given = CommandLine::Parse(std::vector<std::string>{"--headless", "--data-dir", "/tmp/x", "--seed", "7",
                                                             "--clock", "2026-03-01T12:00:00Z"});
    ASSERT_FALSE(given.exit.has_value());
    app::SessionOptions s = CommandLine::ToSessionOptions(given.options);
    EXPECT_EQ(s.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.clockStart, *given.options.clock);
    // No size was given, so 1080 is the headless default carried through both stages.
    EXPECT_EQ(s.width, 1080);

    // Without --clock the device clock starts at the real time.
    LaunchOptions bare;
    bare.dataDir = "/tmp/x";
    auto before = std::chrono::system_clock::now();
    app::SessionOptions defaults = CommandLine::ToSessionOptions(bare);
    // The cast drops the part of `before` below a millisecond. Without it, a start time held in
    // whole milliseconds could seem earlier than `before` although it was read later.
    EXPECT_GE(defaults.clockStart, std::chrono::time_point_cast<std::chrono::milliseconds>(before));
}

}  // namespace
