#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/Time.h"

namespace engine {
class World;
}

namespace app {

// Settings of a run, from the command line.
struct SessionOptions {
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    engine::Instant clockStart{};
    double dt = 1.0 / 60.0;  // real seconds per headless frame
    int width = 1080;
    int height = 1920;
};

// One run of the game in a world of its own; restart and crash make a new world
// on the same data folder and device clock, as a relaunched process would.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();

    // Runs on every new world, after the local services and before the scene:
    // the window puts its real audio in here.
    void SetWorldSetup(std::function<void(engine::World&)> setup) { worldSetup = std::move(setup); }
    // Builds the scene and runs the first frame of start-up.
    void Start();
    // One frame of `dt` real seconds (the session's frame time when omitted).
    void Frame(std::optional<double> dt = std::nullopt);
    // Quits as the application quits (quit flush), then starts anew and runs
    // until start-up has finished.
    void Restart();
    // Ends the run without any flush, then starts anew as Restart does.
    void Crash();
    void Quit();
    bool StartupFinished() const;
    bool Quitting() const { return quit; }

    engine::World& GetWorld() { return *world; }
    const SessionOptions& Options() const { return options; }
    // The device clock carries over restarts, so a relaunch sees the time that passed.
    engine::Instant DeviceNow() const;
    void ShiftClock(std::chrono::milliseconds by);
    void SetClock(engine::Instant at);

private:
    void MakeWorld();
    void RunUntilStarted();
    void ReportSaving();

    SessionOptions options;
    std::unique_ptr<engine::World> world;
    std::function<void(engine::World&)> worldSetup;
    bool quit = false;
    std::string reportedSaveError;
};

}  // namespace app
