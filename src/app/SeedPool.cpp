/*
 * Forks one child process per seed and gathers the rounds they played. A child runs PlaySeed,
 * turns its reports into lines with Encode, writes them to its own pipe and exits inside Play
 * without returning to the caller. The parent starts the children first, then reads the pipes in
 * seed order, turns the lines back with Decode and reaps each child. The children's summary lines
 * can therefore come in any order, while the returned runs cannot.
 */
#include "app/SeedPool.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "app/Autoplay.h"
#include "app/FixedText.h"
#include "app/SessionHost.h"

namespace app {
namespace {

std::vector<RoundReport> PlaySeed(SessionOptions options, const SeedPool::Limits& limits, std::ostream& out) {
    GameSession session(options);
    session.Start();
    SessionHost host(session);
    Autoplay bot(host);
    std::vector<RoundReport> reports;
    // The level is read again before each round, and counts as 1 when it cannot be read. With
    // levels at 3 the run goes on at level 3 and ends at level 4, unless maxRounds comes first.
    while (static_cast<int>(reports.size()) < limits.maxRounds && !host.Quitting() &&
           bot.GetNumber("GameManager.Level").value_or(1) <= limits.levels) {
        std::vector<RoundReport> got = bot.Play(1);
        // An empty answer adds nothing to the round count, so going on could loop without end.
        if (got.empty()) break;
        reports.insert(reports.end(), got.begin(), got.end());
    }
    double seconds = 0;
    for (const RoundReport& r : reports) seconds += r.seconds;
    out << "seed " << options.seed << ": level " << bot.GetNumber("GameManager.Level").value_or(0) << " after "
        << reports.size() << " rounds, " << FixedText(seconds, 0) << " s of game time in rounds" << std::endl;
    if (!host.Quitting()) host.Quit();
    return reports;
}

// A round as one line of text between processes, and back.
std::string Encode(const RoundReport& r) {
    return std::to_string(r.level) + " " + std::to_string(static_cast<int>(r.outcome)) + " " + std::to_string(r.horde) +
           " " + std::to_string(r.kills) + " " + std::to_string(r.money) + " " + FixedText(r.seconds, 3) + "\n";
}

// Reads the fields in the order Encode writes them: "3 1 1 40 250 61.5" is level 3, outcome 1, a
// horde round, 40 kills, 250 money and 61.5 seconds. A line cut short, such as "3 1 1 40", fills
// four fields and is dropped.
std::optional<RoundReport> Decode(const std::string& line) {
    RoundReport r;
    int outcome = 0, horde = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %lf", &r.level, &outcome, &horde, &r.kills, &r.money, &r.seconds) !=
            6 ||
        outcome < 0 || outcome > 2)
        return std::nullopt;
    r.outcome = static_cast<RoundReport::OUTCOME>(outcome);
    r.horde = horde != 0;
    return r;
}

}  // namespace

std::vector<std::vector<RoundReport>> SeedPool::Play(const SessionOptions& base, const std::filesystem::path& scratch,
                                                     const Limits& limits, std::ostream& out) {
    struct Child {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Child> children;
    // Text still buffered here would be copied into each child by fork and printed again.
    out.flush();
    for (int s = 0; s < limits.seeds; ++s) {
        SessionOptions options = base;
        options.seed = base.seed + static_cast<uint64_t>(s);
        options.dataDir = scratch / ("seed-" + std::to_string(options.seed));
        int fds[2];
        // When a pipe or a fork fails, no more seeds are started, but those already running are
        // still collected, so the result can hold fewer runs than limits.seeds.
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string text;
            for (const RoundReport& r : PlaySeed(options, limits, out)) text += Encode(r);
            for (size_t done = 0; done < text.size();) {
                ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            // _exit does not flush C++ streams, so the summary line has to go out first.
            out.flush();
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }
    std::vector<std::vector<RoundReport>> runs;
    for (const Child& child : children) {
        std::string text;
        char buffer[4096];
        // Reads to the end before waiting: a child with more text than the pipe holds blocks in
        // write, and waiting for it first would hang both. The end comes because the parent closed
        // its write end before the next fork, so no later child holds a copy.
        for (ssize_t n; (n = ::read(child.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        ::close(child.fd);
        ::waitpid(child.pid, nullptr, 0);
        std::vector<RoundReport> run;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (auto r = Decode(line)) run.push_back(*r);
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace app
