#pragma once
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/GameSession.h"
#include "app/RoundReport.h"

namespace app {

// Plays one autoplay run a seed, the seeds side by side, one process each (a world
// belongs to the thread that steps it, and the log is the process's own); each
// sends its rounds back through a pipe.
class SeedPool {
public:
    struct Limits {
        int seeds = 1;      // seeds base.seed, base.seed + 1, ...
        int levels = 1;     // a run ends once its level passes this
        int maxRounds = 1;  // or after this many rounds: a bot that loses forever still ends
    };
    // One run a seed, in the order of the seeds; each plays on its own folder under `scratch`.
    static std::vector<std::vector<RoundReport>> Play(const SessionOptions& base, const std::filesystem::path& scratch,
                                                      const Limits& limits, std::ostream& out);
};

}  // namespace app
