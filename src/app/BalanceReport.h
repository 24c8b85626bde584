#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Picture.h"
#include "app/RoundReport.h"

namespace app {

// Win rate and round length per level over autoplay runs of several seeds, as a
// CSV table and a plot.
class BalanceReport {
public:
    static constexpr int LEVELS = 100;
    static constexpr int SEEDS = 4;
    static constexpr int MAX_ROUNDS = 400;  // per seed: a bot that loses forever still ends

    struct Row {
        int level = 0;
        int attempts = 0;
        int wins = 0;
        int seeds = 0;       // seeds that played the level at least once
        double seconds = 0;  // summed over the attempts
        double WinRate() const { return attempts ? static_cast<double>(wins) / attempts : 0; }
        double MeanSeconds() const { return attempts ? seconds / attempts : 0; }
    };
    // Rows for levels 1..levels from the normal rounds of each seed's run.
    static std::vector<Row> Collect(const std::vector<std::vector<RoundReport>>& runs, int levels);
    // "level,win_rate,mean_round_seconds,attempts,seeds" and a line a level.
    static std::string Csv(const std::vector<Row>& rows);
    // Win rate (green, left scale 0..1) and mean round length (blue, scaled to its
    // longest) over the levels; boss levels are marked by red bars along the bottom.
    static Picture Plot(const std::vector<Row>& rows, int width = 800, int height = 400);
    // Plays levels 1..LEVELS for SEEDS seeds, each on a fresh folder under the
    // run's data folder; writes FILE (CSV) and, with a writer, the plot beside it
    // as FILE with .png. Returns the exit code.
    static int Run(const SessionOptions& base, const std::filesystem::path& csvFile, const PictureWriter& writer,
                   std::ostream& out);
};

}  // namespace app
