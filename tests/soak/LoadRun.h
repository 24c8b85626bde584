#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/Console.h"
#include "app/GameSession.h"

namespace load {

// Where a run starts, written to the save before the game first starts.
struct SaveStart {
    int level = 1;
    int money = 200;
    int totalBuy = 0;
    bool tutorialsDone = false;
    std::vector<std::array<int, 3>> board;                  // type, tier, star from tile 0 on
    std::array<int, 6> latestTier{-1, -1, -1, -1, -1, -1};  // by troop type: -1 never owned, 0 owned, 2-5 merged to
};

// One run of the whole game, headless, on a fresh data folder that is removed
// afterwards, driven through the console like any script. A hook hears every
// frame, so checks can run on game time however the frames were asked for.
class LoadRun final : public app::ConsoleHost {
public:
    // `dt`: real seconds per frame, as --dt gives them.
    explicit LoadRun(uint64_t seed, double dt = 1.0 / 60.0);
    ~LoadRun() override;
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

    // Replaces the save with `start`; call before Start().
    void WriteSave(const SaveStart& start);
    // Starts the game and runs frames until start-up has shown the main menu; false when it did not.
    bool Start();
    // After the game quit itself (the leave dialog), launches it again on the same folder, as a player would.
    bool Relaunch();
    const std::filesystem::path& Folder() const { return folder; }

    engine::World& GetWorld() override { return session.GetWorld(); }
    void Frame() override;
    void Restart() override;
    void Crash() override;
    void Quit() override { session.Quit(); }
    bool Quitting() const override { return session.Quitting(); }
    void ShiftClock(std::chrono::milliseconds by) override { session.ShiftClock(by); }
    void SetClock(engine::Instant at) override { session.SetClock(at); }

    // Heard after every frame.
    std::function<void(engine::World&)> onFrame;

private:
    bool RunUntilStarted();

    std::filesystem::path folder;
    app::GameSession session;
};

}  // namespace load
