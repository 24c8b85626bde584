// Kills a process in the middle of flushing, over and over, and checks that the store
// it leaves always loads cleanly and never goes back before the last finished flush.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/PrefsTestFolder.h"
#include "tools/FlushPayload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

}  // namespace
