// Kills a process in the middle of flushing, over and over, and checks that the store
// it leaves always loads cleanly and never goes back before the last finished flush;
// then kills the real game around the actions that change money, board and level and
// checks that the store on disk holds a state the player really had.
#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tools/FlushPayload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using engine::Log;
using engine::LogLevel;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The highest counter on a complete line: a line cut off by the kill does not count.
std::optional<int> LastPrinted(const std::string& output) {
    size_t end = output.rfind('\n');
    if (end == std::string::npos) return std::nullopt;
    const std::string complete = output.substr(0, end);
    size_t start = complete.rfind('\n');
    return std::stoi(complete.substr(start == std::string::npos ? 0 : start + 1));
}

std::string ReadToEnd(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return out;
        out.append(buffer, static_cast<size_t>(got));
    }
}

struct ChildRun {
    bool killed = false;
    std::optional<int> lastPrinted;
};

// Starts flush_child on dir, lets it run for `delay`, kills it and collects what it printed.
ChildRun RunAndKill(const std::string& dir, std::chrono::microseconds delay) {
    ChildRun run;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2 failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::string program = OUTPOST_FLUSH_CHILD;
    std::string limit = "0";
    std::vector<char*> argv = {program.data(), const_cast<char*>(dir.c_str()), limit.data(), nullptr};
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(run.killed) << "flush_child stopped on its own, exit status " << WEXITSTATUS(status);
    run.lastPrinted = LastPrinted(ReadToEnd(pipeFds[0]));
    ::close(pipeFds[0]);
    return run;
}

TEST(FlushKillTest, StoreSurvivesAKillAtAnyMoment) {
    const long iterations = EnvNumber("OUTPOST_KILL_ITERATIONS", 60);
    const long seed = EnvNumber("OUTPOST_KILL_SEED", 16);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    PrefsTestFolder folder;
    int before = 0;  // what the store held when the child started
    for (long i = 0; i < iterations; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i) + ", OUTPOST_KILL_SEED=" + std::to_string(seed));
        ChildRun run = RunAndKill(folder.Path().string(), std::chrono::microseconds(delayMicros(random)));
        if (!run.killed) return;

        Log::Clear();
        engine::PreferenceStore store(folder.Path());
        for (const engine::LogLine& line : Log::TakeSince()) {
            EXPECT_TRUE(line.level == LogLevel::INFO) << Log::LevelName(line.level) << ": " << line.text;
        }
        const int counter = store.GetInt("counter", 0);
        const int durable = std::max(before, run.lastPrinted.value_or(0));
        // At most one flush can have finished after the last printed line.
        EXPECT_GE(counter, durable);
        EXPECT_LE(counter, durable + 1);
        if (counter > 0) {
            EXPECT_TRUE(store.GetString("payload") == FlushPayload(counter)) << "torn payload";
        }
        if (HasFailure()) return;
        before = counter;
    }
}

// ---- the real game ----

constexpr const char* GO = "go";  // the script's marker: start the clock of the kill from here

// The game's own save record, as a new run would read it from the disk.
struct Saved {
    nlohmann::json record;
    int owed = 0;
    int Int(const char* key, int fallback) const {
        auto it = record.find(key);
        return it != record.end() && it->is_number_integer() ? it->get<int>() : fallback;
    }
    std::vector<int> Tile(const engine::PreferenceStore& store, int tile) const {
        std::vector<int> row;
        for (int slot = 0; slot < 3; slot++)
            row.push_back(store.GetInt("Character" + std::to_string(tile) + "-" + std::to_string(slot), -1));
        return row;
    }
};

// Starts the game headless on `dir` with `script`, waits for the GO line, lets it run
// for `delay` more, kills it.
bool RunGameAndKill(const std::string& dir, const std::string& script, std::chrono::microseconds delay) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {OUTPOST_BINARY,         "--headless", "--seed", "1",        "--clock",
                                     "2026-03-01T12:00:00Z", "--data-dir", dir,      "--script", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return false;
    }
    std::string seen;
    char c;
    while (seen.find(std::string(GO) + "\n") == std::string::npos && ::read(pipeFds[0], &c, 1) == 1) seen += c;
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    seen += ReadToEnd(pipeFds[0]);
    ::close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill: " << seen.substr(0, 2000);
    return WIFSIGNALED(status);
}

// Runs the game once to its end (a start pays what a killed run still owed).
void RunGameToTheEnd(const std::string& dir, const std::string& script) {
    const std::string command = std::string("'") + OUTPOST_BINARY +
                                "' --headless --seed 1 --clock 2026-03-01T12:00:00Z --data-dir '" + dir +
                                "' --script '" + script + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

Saved ReadSaved(const engine::PreferenceStore& store) {
    Saved saved;
    saved.record = nlohmann::json::parse(store.GetString("_data", "{}"), nullptr, false);
    saved.owed = store.GetInt("PendingReward", 0);
    return saved;
}

// A recruit from the menu at TotalBuy n costs n x 200 + 200; a sale at TotalBuy n refunds floor(n x 200 x 0.65).
int RecruitPrice(int bought) { return bought * 200 + 200; }
int Refund(int bought) { return static_cast<int>(std::floor(static_cast<float>(bought * 200) * 0.65f)); }

constexpr int SEED_MONEY = 2000000000;  // enough for thousands of recruits at growing prices
constexpr int SEED_BOUGHT = 1;

struct KillMoment {
    const char* name;
    std::string setup;  // before the GO marker: tidies what the last kill left
    std::string cycle;  // repeated after the GO marker
    long maxDelayMicros;
    // Checks the store a kill left; the message says what is wrong.
    std::function<void(const engine::PreferenceStore&)> check;
};

std::string WriteScript(const std::filesystem::path& at, const std::string& setup, const std::string& cycle,
                        int repeats) {
    std::string text = "until state MENU\n" + setup + "echo " + GO + "\n";
    for (int i = 0; i < repeats; i++) text += cycle;
    std::ofstream(at) << text;
    return at.string();
}

TEST(FlushKillTest, TheRealGameKeepsAStateThePlayerHadAtEveryKill) {
    const long iterations = EnvNumber("OUTPOST_GAME_KILLS", 6);
    const long seed = EnvNumber("OUTPOST_KILL_SEED", 16);
    std::mt19937 random(static_cast<unsigned>(seed));
    const std::string seeded = R"({"money":)" + std::to_string(SEED_MONEY) + R"(,"totalBuy":)" +
                               std::to_string(SEED_BOUGHT) +
                               R"(,"latestGunnerType":0,"tutorialUpgrade":false,"tutorialMerge":false})";
    const KillMoment moments[] = {
        // A troop a kill left on tile 0 is sold first, at the same TotalBuy its own sale would have had.
        {"recruit from the menu, then sell it", "drag 0 sell\n", "press uiMenu.randomUnlock\ndrag 0 sell\n", 1500000,
         [](const engine::PreferenceStore& store) {
             const Saved s = ReadSaved(store);
             const int bought = s.Int("totalBuy", -1);
             const bool onBoard = s.Tile(store, 0)[0] != -1;
             // k recruits made, and as many sales as there is no troop left from the last one.
             const int recruits = bought - SEED_BOUGHT;
             int64_t money = SEED_MONEY;
             for (int i = 0; i < recruits; i++) money -= RecruitPrice(SEED_BOUGHT + i);
             for (int j = 0; j < recruits - (onBoard ? 1 : 0); j++) money += Refund(SEED_BOUGHT + j + 1);
             EXPECT_GE(recruits, 0);
             EXPECT_EQ(s.Int("money", -1), money) << bought << " bought, troop on the board: " << onBoard;
             for (int t = 1; t < 16; t++) EXPECT_EQ(s.Tile(store, t)[0], -1) << "tile " << t;
         }},
        {"win: the screen, the level rise, the coins", "",
         "call GameManager.FinishGame\nwait 1\nset GameManager.TempMoney 600\nuntil state WIN\n"
         "press uiWin.cont\nuntil state MENU\n",
         6000000,
         [](const engine::PreferenceStore& store) {
             const Saved s = ReadSaved(store);
             const int wins = s.Int("level", -1) - 1;
             EXPECT_GE(wins, 0);
             EXPECT_EQ(static_cast<long long>(s.Int("money", -1)) + s.owed, SEED_MONEY + 600LL * wins)
                 << "level " << s.Int("level", -1) << ", owed " << s.owed;
         }},
    };
    for (const KillMoment& moment : moments) {
        PrefsTestFolder folder;
        const std::string dir = (folder.Path() / "data").string();
        {
            engine::PreferenceStore store(dir);
            store.SetString("_data", seeded);
            ASSERT_TRUE(store.Flush());
        }
        const std::string script = WriteScript(folder.Path() / "kill.o16", moment.setup, moment.cycle, 400);
        const std::string quit = WriteScript(folder.Path() / "quit.o16", "", "", 0);
        std::uniform_int_distribution<long> delayMicros(0, moment.maxDelayMicros);
        for (long i = 0; i < iterations; ++i) {
            SCOPED_TRACE(std::string(moment.name) + ", kill " + std::to_string(i) +
                         ", OUTPOST_KILL_SEED=" + std::to_string(seed));
            if (!RunGameAndKill(dir, script, std::chrono::microseconds(delayMicros(random)))) return;
            Log::Clear();
            engine::PreferenceStore store(dir);
            for (const engine::LogLine& line : Log::TakeSince())
                EXPECT_TRUE(line.level == LogLevel::INFO) << Log::LevelName(line.level) << ": " << line.text;
            moment.check(store);
            if (HasFailure()) return;
        }
        // The next start pays what is owed, exactly once, and keeps the rest as it was.
        RunGameToTheEnd(dir, quit);
        engine::PreferenceStore after(dir);
        EXPECT_EQ(after.GetInt("PendingReward", 0), 0) << moment.name;
        moment.check(after);
    }
}

}  // namespace
