/*
 * Turns many automated playthroughs into a per-level balance table, written as CSV and, when a
 * picture writer is supplied, as a plot. Run has the seeds played, then passes their round lists
 * through Collect, whose rows feed both Csv and Plot. Row i stands for level i + 1 throughout, so
 * levels nobody reached still have a row. The CSV is written before the plot is attempted, so it
 * remains on disk if the picture fails.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <utility>

#include "app/FixedText.h"
#include "app/RasterCanvas.h"
#include "app/SeedPool.h"
#include "engine/core/Log.h"
#include "engine/prefs/ScratchFolder.h"
#include "game/combat/SpawnRules.h"

namespace app {

// Pools the rounds of all runs by level. A level lost twice and then won within one run adds three
// attempts and one win, but only one seed, because `seen` is reset for each run and added once at
// its end.
std::vector<BalanceReport::Row> BalanceReport::Collect(const std::vector<std::vector<RoundReport>>& runs, int levels) {
    std::vector<Row> rows(static_cast<size_t>(std::max(levels, 0)));
    for (int i = 0; i < levels; ++i) rows[static_cast<size_t>(i)].level = i + 1;
    for (const auto& run : runs) {
        std::vector<bool> seen(rows.size(), false);
        for (const RoundReport& r : run) {
            // The level bounds also protect the index below. Rounds that were left count neither
            // as an attempt nor towards the time.
            if (r.horde || r.level < 1 || r.level > levels || r.outcome == RoundReport::OUTCOME::LEFT) continue;
            Row& row = rows[static_cast<size_t>(r.level - 1)];
            row.attempts++;
            row.wins += r.outcome == RoundReport::OUTCOME::WON;
            row.seconds += r.seconds;
            seen[static_cast<size_t>(r.level - 1)] = true;
        }
        for (size_t i = 0; i < rows.size(); ++i) rows[i].seeds += seen[i];
    }
    return rows;
}

std::string BalanceReport::Csv(const std::vector<Row>& rows) {
    std::string text = "level,win_rate,mean_round_seconds,attempts,seeds,boss\n";
    for (const Row& r : rows)
        text += std::to_string(r.level) + "," + FixedText(r.WinRate(), 3) + "," + FixedText(r.MeanSeconds(), 1) + "," +
                std::to_string(r.attempts) + "," + std::to_string(r.seeds) + "," +
                (game::SpawnRules::IsBossLevel(r.level) ? "1" : "0") + "\n";
    return text;
}

Picture BalanceReport::Plot(const std::vector<Row>& rows, int width, int height) {
    Picture picture{width, height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255)};
    RasterCanvas c{picture};
    const int left = 48, right = width - 16, top = 16, bottom = height - 40;
    const int levels = static_cast<int>(rows.size());
    // Too small a picture, or no rows, gives a plain white image; the scales below need at least
    // one level and a positive plot area.
    if (levels == 0 || right <= left || bottom <= top) return picture;
    // The divisor is kept at 1 or more, so a single level lands on the left edge instead of
    // dividing by zero.
    auto x = [&](int level) { return left + (right - left) * (level - 1) / std::max(levels - 1, 1); };
    // Pixel rows grow downwards, so share 0 lies on `bottom` and share 1 on `top`.
    auto y = [&](double share) { return bottom - static_cast<int>(std::lround(share * (bottom - top))); };
    for (int q = 0; q <= 4; ++q) c.Fill(left, y(q / 4.0), right, y(q / 4.0), 225, 225, 225);
    // Boss bands go down before the axes and curves, which therefore stay visible on top of them.
    for (const Row& r : rows)
        if (game::SpawnRules::IsBossLevel(r.level)) {
            c.Fill(x(r.level) - 1, top, x(r.level) + 1, bottom, 255, 215, 215);
            c.Fill(x(r.level) - 2, bottom + 2, x(r.level) + 2, bottom + 8, 210, 30, 30);
        }
    c.Fill(left, top, left, bottom, 40, 40, 40);
    c.Fill(left, bottom, right, bottom, 40, 40, 40);
    // Times are drawn relative to the longest mean: with means of 30 and 60 seconds, the points
    // sit at half and full height.
    double longest = 0;
    for (const Row& r : rows) longest = std::max(longest, r.MeanSeconds());
    // A plain flag rather than an optional pair: g++ -O2 warns through the optional.
    bool joined = false;
    std::pair<int, int> lastWin{0, 0}, lastLength{0, 0};
    for (const Row& r : rows) {
        if (r.attempts == 0) {  // a level no seed reached leaves a gap
            joined = false;
            continue;
        }
        std::pair<int, int> win{x(r.level), y(r.WinRate())};
        std::pair<int, int> length{x(r.level), y(longest > 0 ? r.MeanSeconds() / longest : 0)};
        if (joined) {
            c.Line(lastLength.first, lastLength.second, length.first, length.second, 60, 110, 220);
            c.Line(lastWin.first, lastWin.second, win.first, win.second, 20, 150, 60);
        }
        c.Fill(win.first - 1, win.second - 1, win.first + 1, win.second + 1, 20, 150, 60);
        lastWin = win;
        lastLength = length;
        joined = true;
    }
    c.Number(left - 14, y(0) - 5, 0, 2);
    c.Number(left - 14, y(1) - 5, 1, 2);
    // With 20 levels this labels 1, 5, 10, 15 and 20. With 3 levels the quarter rounds down to 0
    // and is skipped, and level 1 is drawn twice in the same place.
    for (int level : {1, levels / 4, levels / 2, 3 * levels / 4, levels})
        if (level >= 1) c.Number(x(level) - 4, bottom + 14, level, 2);
    if (longest > 0)
        c.Number(right - 40, top + 4, static_cast<int>(std::lround(longest)),
                 2);  // seconds at the top of the blue scale
    return picture;
}

int BalanceReport::Run(const SessionOptions& base, const std::filesystem::path& csvFile, const PictureWriter& writer,
                       std::ostream& out) {
    engine::ScratchFolder scratch("outpost16-balance");
    if (scratch.Path().empty()) {
        engine::Log::Error("balance report: no scratch folder for the runs");
        return 1;
    }
    out << "playing levels 1-" << LEVELS << " with " << SEEDS << " seeds side by side" << std::endl;
    std::vector<std::vector<RoundReport>> runs = SeedPool::Play(base, scratch.Path(), {SEEDS, LEVELS, MAX_ROUNDS}, out);
    std::vector<Row> rows = Collect(runs, LEVELS);
    std::ofstream csv(csvFile, std::ios::binary);
    csv << Csv(rows);
    // The stream does not throw by default, so this one check catches a failed open as well as a
    // failed write.
    if (!csv.flush()) {
        engine::Log::Error("balance report: cannot write " + csvFile.string());
        return 1;
    }
    out << "wrote " << csvFile.string() << std::endl;
    if (!writer) {
        out << "no picture writer in this build: the plot is left out" << std::endl;
        return 0;
    }
    std::filesystem::path png = csvFile;
    png.replace_extension(".png");
    std::string error;
    if (!writer(png, Plot(rows), error)) {
        engine::Log::Error("balance report: " + error);
        return 1;
    }
    out << "wrote " << png.string() << std::endl;
    return 0;
}

}  // namespace app
