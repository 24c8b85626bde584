/*
 * Runs a game session in a temporary folder of its own and steps it frame by frame, passing the
 * world to the hook. WriteSave puts the starting state into the same data folder the session is
 * given, so it must come before Start. Relaunch starts the session again without touching that
 * folder, so the progress saved there carries over.
 */
#include "soak/LoadRun.h"

#include <stdlib.h>

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/core/DateStamp.h"
#include "game/core/UserData.h"

namespace load {
namespace {

// 3600 frames are one minute of start-up at the default step, or three minutes at 1/20 s.
constexpr int MAX_STARTUP_FRAMES = 60 * 60;
constexpr const char* CLOCK = "2026-03-01T12:00:00Z";  // a fixed device clock keeps runs reproducible

// mkdtemp writes the unique name over the X's in place, so it needs a string it may change. On
// failure the path is empty, which makes Start return false and the destructor remove nothing.
std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost16-load-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

app::SessionOptions Options(const std::filesystem::path& folder, uint64_t seed, double dt) {
    app::SessionOptions options;
    options.dt = dt;
    options.dataDir = folder / "data";
    options.seed = seed;
    options.clockStart = game::DateStamp::ParseIso(CLOCK).value_or(engine::Instant{});
    return options;
}

}  // namespace

LoadRun::LoadRun(uint64_t seed, double dt) : folder(MakeFolder()), session(Options(folder, seed, dt)) {}

LoadRun::~LoadRun() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void LoadRun::WriteSave(const SaveStart& start) {
    engine::PreferenceStore store(folder / "data");
    // Loading first gives the fields that SaveStart does not cover their usual values.
    game::UserData data = game::UserData::Load(store);
    data.level = start.level;
    data.money = start.money;
    data.totalBuy = start.totalBuy;
    if (start.tutorialsDone) data.tutorial = data.tutorialUpgrade = data.tutorialMerge = data.tutorialBase = false;
    // Stops at the shorter of the two lists; tiles beyond the given troops keep what was loaded.
    for (size_t i = 0; i < start.board.size() && i < data.characters.size(); ++i) data.characters[i] = start.board[i];
    data.latestGunnerType = start.latestTier[0];
    data.latestBomberType = start.latestTier[1];
    data.latestSniperType = start.latestTier[2];
    data.latestBazookaType = start.latestTier[3];
    data.latestTechnicianType = start.latestTier[4];
    data.latestFlamethrowerType = start.latestTier[5];
    data.Save(store);
    data.SaveCharacter(store);
    store.Flush();
}

bool LoadRun::Start() {
    if (folder.empty()) return false;
    session.Start();
    return RunUntilStarted();
}

bool LoadRun::Relaunch() {
    session.Start();  // a new world on the same folder and device clock
    return RunUntilStarted();
}

bool LoadRun::RunUntilStarted() {
    // Quitting ends the wait early, and the result is then still whether start-up finished.
    for (int i = 0; i < MAX_STARTUP_FRAMES && !session.StartupFinished() && !session.Quitting(); i++) Frame();
    return session.StartupFinished();
}

void LoadRun::Frame() {
    session.Frame();
    if (onFrame && !session.Quitting()) onFrame(session.GetWorld());
}

// The console's restart and crash run start-up frames of their own; the hook hears them too.
void LoadRun::Restart() {
    session.Restart();
    if (onFrame) onFrame(session.GetWorld());
}

void LoadRun::Crash() {
    session.Crash();
    if (onFrame) onFrame(session.GetWorld());
}

}  // namespace load
