// The autoplay bot and its balance report: the report's arithmetic and picture,
// the command line, and the bot on the real game (merging through real drags,
// and a couple of rounds from a fresh save).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/SeedPool.h"
#include "engine/prefs/ScratchFolder.h"
#include "soak/LoadInvariants.h"
#include "soak/LoadRun.h"

namespace load {
namespace {

using app::BalanceReport;
using app::RoundReport;
using OUTCOME = RoundReport::OUTCOME;

// Sets four fields only; a test that needs kills or money fills them in on the returned value.
RoundReport Round(int level, OUTCOME outcome, double seconds, bool horde = false) {
    RoundReport r;
    r.level = level;
    r.outcome = outcome;
    r.seconds = seconds;
    r.horde = horde;
    return r;
}

TEST(BalanceReportTest, CountsEachLevelsNormalRoundsAcrossSeeds) {
    const std::vector<std::vector<RoundReport>> runs = {
        {Round(1, OUTCOME::WON, 30), Round(2, OUTCOME::LOST, 50), Round(2, OUTCOME::WON, 40),
         Round(2, OUTCOME::LOST, 99, true)},
        {Round(1, OUTCOME::WON, 20), Round(2, OUTCOME::LEFT, 600), Round(3, OUTCOME::LOST, 10)},
    };
    // Level 2 shows the filtering: the lost 50 s and won 40 s rounds count, giving 2 attempts, 1
    // win and a mean of 45, while the 99 s horde round and the 600 s round that was left do not.
    // Its seed count is 1 because the second run's only level 2 round was the one left. Asking for
    // 4 levels must give 4 rows, so level 4 appears with zeros although no run reached it.
    std::vector<BalanceReport::Row> rows = BalanceReport::Collect(runs, 4);
    ASSERT_EQ(rows.size(), 4u);
    struct Want {
        int attempts, wins, seeds;
        double winRate, meanSeconds;
    };
    // Horde rounds and rounds given up at the time cap say nothing about a level's balance.
    const Want want[] = {{2, 2, 2, 1.0, 25}, {2, 1, 1, 0.5, 45}, {1, 0, 1, 0.0, 10}, {0, 0, 0, 0.0, 0}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].attempts, want[i].attempts);
        EXPECT_EQ(rows[i].wins, want[i].wins);
        EXPECT_EQ(rows[i].seeds, want[i].seeds);
        EXPECT_DOUBLE_EQ(rows[i].WinRate(), want[i].winRate);
        EXPECT_DOUBLE_EQ(rows[i].MeanSeconds(), want[i].meanSeconds);
    }
}

TEST(BalanceReportTest, CsvHasALineALevelAndFlagsTheBossLevels) {
    std::vector<BalanceReport::Row> rows = BalanceReport::Collect({{Round(15, OUTCOME::WON, 61.24)}}, 16);
    const std::string csv = BalanceReport::Csv(rows);
    // rfind with position 0 can match only at the very start, so this demands that the header
    // comes first.
    EXPECT_EQ(csv.rfind("level,win_rate,mean_round_seconds,attempts,seeds,boss\n", 0), 0u);
    // The newline on each side pins the whole line, not just a part of it. Levels 14 and 16 were
    // never played yet still get a line of zeros, and only 15 carries the boss flag; its 61.24 s
    // is written as 61.2.
    EXPECT_NE(csv.find("\n14,0.000,0.0,0,0,0\n"), std::string::npos);
    EXPECT_NE(csv.find("\n15,1.000,61.2,1,1,1\n"), std::string::npos);
    EXPECT_NE(csv.find("\n16,0.000,0.0,0,0,0\n"), std::string::npos);
}

struct Rgb {
    int r, g, b;
};

// Pixels are stored row by row, three bytes each: in a picture 400 wide, x 1, y 2 starts at byte
// (2 * 400 + 1) * 3 = 2403. x and y must lie inside the picture, as nothing here checks them.
Rgb Pixel(const app::Picture& p, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3;
    return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
}

// Looks down the full height and stops at the first match, so true says that the colour occurs
// somewhere in the column, not where.
bool Column(const app::Picture& p, int x, bool (*is)(Rgb)) {
    for (int y = 0; y < p.height; ++y)
        if (is(Pixel(p, x, y))) return true;
    return false;
}

// Each test wants one strong channel and two weak ones, so white, black and greys match neither
// and the exact shade is left open.
bool Red(Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }
bool Green(Rgb c) { return c.g > 120 && c.r < 60 && c.b < 100; }

TEST(BalanceReportTest, PlotDrawsTheWinRateAndMarksBossLevels) {
    std::vector<std::vector<RoundReport>> runs(1);
    // The round times differ from 31 to 70 s but every round is won, so the win rate is 1 on all
    // 40 levels.
    for (int level = 1; level <= 40; ++level) runs[0].push_back(Round(level, OUTCOME::WON, 30 + level));
    app::Picture plot = BalanceReport::Plot(BalanceReport::Collect(runs, 40), 400, 200);
    ASSERT_EQ(plot.width, 400);
    ASSERT_EQ(plot.height, 200);
    ASSERT_EQ(plot.pixels.size(), 400u * 200u * 3u);
    // The plot area runs from x = 48 to 384 over levels 1..40; 15 and 35 are boss levels.
    auto x = [](int level) { return 48 + (384 - 48) * (level - 1) / 39; };
    // Integer division puts level 15 at x 168 and level 35 at x 340. Level 20, at x 211, is no
    // boss level and must have no red at any height, which shows that the marks are not simply
    // everywhere.
    EXPECT_TRUE(Column(plot, x(15), Red));
    EXPECT_TRUE(Column(plot, x(35), Red));
    EXPECT_FALSE(Column(plot, x(20), Red));
    // Every level was won: the curve runs along the top of the scale.
    EXPECT_TRUE(Green(Pixel(plot, x(20), 16)));
}

TEST(BalanceReportTest, PlotLeavesLevelsNobodyReachedEmpty) {
    // With no runs at all, Collect still gives a row for each level, with no attempts and a win
    // rate of 0. A curve drawn from those zeros would look like forty levels always lost, so no
    // green may appear at all.
    app::Picture plot = BalanceReport::Plot(BalanceReport::Collect({}, 40), 400, 200);
    for (int px = 49; px < 384; ++px) EXPECT_FALSE(Column(plot, px, Green)) << "x " << px;
}

TEST(AutoplayCommandLineTest, TakesLevelsAndAReportFile) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int levels;
        bool report;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay", "20"}, true, 20, false},
        {{"--autoplay=3"}, true, 3, false},
        {{"--balance-report", "balance.csv"}, true, 0, true},  // a file in a folder that exists
        {{"--autoplay", "0"}, false, 0, false},
        {{"--autoplay", "-4"}, false, 0, false},
        {{"--autoplay", "many"}, false, 0, false},
        {{"--autoplay"}, false, 0, false},
        {{"--balance-report", ""}, false, 0, false},
    };
    for (const Case& c : cases) {
        app::CommandLineResult parsed = app::CommandLine::Parse(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(!parsed.exit.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(parsed.exit->code, app::CommandLine::EXIT_USAGE);
            continue;
        }
        EXPECT_EQ(parsed.options.autoplay, c.levels > 0);
        EXPECT_EQ(parsed.options.autoplayLevels, c.levels);
        EXPECT_EQ(parsed.options.balanceReport.has_value(), c.report);
    }
}

TEST(AutoplayTextTest, OneLineARoundAndASummary) {
    RoundReport won = Round(3, OUTCOME::WON, 48.26);
    won.kills = 25;
    won.money = 1450;
    RoundReport horde = Round(3, OUTCOME::LOST, 61.2, true);
    horde.kills = 40;
    horde.money = 3450;
    EXPECT_EQ(app::Autoplay::Describe(won), "level 3: won, kills 25, money 1450, 48.3 s");
    EXPECT_EQ(app::Autoplay::Describe(horde), "horde: lost, kills 40, money 3450, 61.2 s");
    // The time adds up to 48.26 + 61.2 = 109.46, shown as 109.5. Winning level 3 means level 4 was
    // reached, and the money is the 3450 of the later round, not the sum of both.
    EXPECT_EQ(app::Autoplay::Summary({won, horde}),
              "summary: 2 rounds (1 horde), 1 won, 1 lost, 0 left, level 4 reached, money 3450, 109.5 s of game "
              "time in rounds");
}

TEST(AutoplayGameTest, MergesEqualTroopsByDraggingThemTogether) {
    LoadRun run(5);
    // Two pairs, one of them twice over after the first merge, and a troop with no twin.
    run.WriteSave({1, 0, 6, true, {{0, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 1, 0}, {0, 1, 1}, {3, 2, 0}}});
    ASSERT_TRUE(run.Start());
    app::Autoplay bot(run);
    ASSERT_TRUE(bot.ReachMenu());
    // Tiles 0 and 1 make a one-star troop on tile 0, which then equals the one on tile 4 and joins
    // it for two stars; tiles 2 and 3 make the third merge. The lower tile keeps the result each
    // time, so 1, 3 and 4 end up empty.
    EXPECT_EQ(bot.MergeAll(), 3);
    const std::vector<std::string> want = {"0 1 2", "empty", "2 1 1", "empty", "empty", "3 2 0"};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(bot.Run("tile " + std::to_string(i)), want[i] + "\n") << i;
    // The drags must also have reached the store, not only the live board.
    EXPECT_EQ(LoadInvariants::SavedBoardMatchesLive(run.GetWorld()), std::nullopt);
    EXPECT_TRUE(bot.Problems().empty());
}

TEST(AutoplayGameTest, BuysTheHighestTierItHasMergedToBeforeARandomRecruit) {
    LoadRun run(7);
    // Tier 2 reached with the gunner and the bomber; only the bomber's has a twin to join.
    // The money pays one chosen troop (10 x 400 + 400) and nothing after it.
    SaveStart start{20, 4500, 10, true, {{0, 2, 1}, {1, 2, 0}, {2, 1, 0}}};
    start.latestTier = {2, 2, 0, -1, -1, -1};
    run.WriteSave(start);
    ASSERT_TRUE(run.Start());
    app::Autoplay bot(run);
    ASSERT_TRUE(bot.ReachMenu());
    // The price is 10 * 400 + 400 = 4400, which takes 4500 down to 100 and the purchase count from
    // 10 to 11. The new troop is bomber 1 2 0, the equal of tile 1, so the two become 1 2 1. A new
    // gunner 0 2 0 would not match tile 0, which already has a star.
    bot.Spend();
    EXPECT_EQ(bot.GetNumber("GameManager.TotalBuy"), 11);
    EXPECT_EQ(bot.GetNumber("GameManager.Money"), 100);
    EXPECT_EQ(bot.Run("tile 1"), "1 2 1\n") << "the bought bomber was not merged into its twin";
    EXPECT_EQ(bot.Run("tile 0"), "0 2 1\n");
    EXPECT_EQ(bot.Run("tile 2"), "2 1 0\n");
    // Spending must leave the game back on the main menu, with no purchase screen still open.
    EXPECT_EQ(bot.Get("UIManager.settledState"), "MENU");
    EXPECT_TRUE(LoadInvariants::TakeLogErrors().empty());
    EXPECT_TRUE(bot.Problems().empty());
}

TEST(AutoplayGameTest, PlaysRoundsFromAFreshGameAndSpendsItsMoney) {
    LoadRun run(3, 1.0 / 20.0);  // coarse frames: the same rounds in fewer steps
    // No save is written first, so the game starts on an empty data folder.
    ASSERT_TRUE(run.Start());
    app::Autoplay bot(run);
    std::vector<RoundReport> reports = bot.Play(2);
    ASSERT_EQ(reports.size(), 2u);
    for (const RoundReport& r : reports) {
        EXPECT_FALSE(r.horde);
        // A round that was left would mean the bot gave up on it instead of playing it to a win or
        // a loss.
        EXPECT_NE(r.outcome, OUTCOME::LEFT);
        EXPECT_GT(r.kills, 0);
        EXPECT_GT(r.seconds, 0);
        EXPECT_GE(r.money, 0);
    }
    EXPECT_EQ(reports[0].level, 1);
    // The next round is the next level after a win, the same one after a loss.
    EXPECT_EQ(reports[1].level, reports[0].outcome == OUTCOME::WON ? 2 : 1);
    // A value that cannot be read counts as 0 and fails here too.
    EXPECT_GE(bot.GetNumber("GameManager.TotalBuy").value_or(0), 1) << "the bot never recruited";
    EXPECT_EQ(bot.Get("UIManager.settledState"), "MENU");
    EXPECT_TRUE(LoadInvariants::CheckAll(run.GetWorld()).empty());
    EXPECT_TRUE(LoadInvariants::TakeLogErrors().empty());
    EXPECT_TRUE(bot.Problems().empty());
}

// Each seed plays in a process of its own; its rounds come back through the pipe
// whole, one run a seed in the order of the seeds.
TEST(SeedPoolTest, EverySeedsRoundsComeBackFromItsOwnProcess) {
    engine::ScratchFolder scratch("outpost16-seed-pool");
    ASSERT_FALSE(scratch.Path().empty());
    app::SessionOptions base;
    base.seed = 3;
    base.dt = 1.0 / 20.0;  // coarse frames: the same rounds in fewer steps
    std::ostringstream out;
    const auto runs = app::SeedPool::Play(base, scratch.Path(), {2, 1, 1}, out);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
        ASSERT_EQ(run.size(), 1u) << "one round a seed, as the limit says";
        EXPECT_EQ(run[0].level, 1);
        EXPECT_FALSE(run[0].horde);
        EXPECT_NE(run[0].outcome, OUTCOME::LEFT);
        EXPECT_GT(run[0].kills, 0);
        EXPECT_GT(run[0].seconds, 0);
    }
    for (const char* folder : {"seed-3", "seed-4"})
        EXPECT_TRUE(std::filesystem::exists(scratch.Path() / folder))
            << folder << ": each seed plays on its own folder";
}

}  // namespace
}  // namespace load
