#include "app/GameSession.h"

#include <cstdio>

#include "content/MainScene.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/services/LocalServices.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {
constexpr int MAX_STARTUP_FRAMES = 60 * 60;  // a start-up that takes a minute has hung
}

GameSession::GameSession(SessionOptions options) : options(std::move(options)) {}

GameSession::~GameSession() = default;

void GameSession::MakeWorld() {
    engine::WorldOptions w;
    w.dataFolder = options.dataDir;
    w.seed = options.seed;
    w.clockStart = world ? world->Now() : options.clockStart;
    w.screen = {options.width, options.height};
    world.reset();  // the old world goes before the new one reads the store
    world = std::make_unique<engine::World>(w);
    engine::InstallLocalServices(*world);  // before the scene: managers read the services when created
    if (worldSetup) worldSetup(*world);
    content::MainScene::Build(*world);
}

void GameSession::Start() {
    quit = false;
    MakeWorld();
    Frame();
}

void GameSession::Frame(std::optional<double> dt) {
    if (quit) return;
    world->Step(dt.value_or(options.dt));
    ReportSaving();
    if (world->QuitRequested())
        Quit();  // the game asked to close, e.g. from the leave dialog
    else if (world->RestartRequested())
        MakeWorld();  // on an imported save, which is on disk already
}

// Standard error hears when saving stops and starts working again, once each, whatever
// the front end shows; the window also shows the game's own banner.
void GameSession::ReportSaving() {
    const engine::PreferenceStore& store = world->Prefs();
    if (store.FlushError() == reportedSaveError) return;
    reportedSaveError = store.FlushError();
    if (store.FlushFailing())
        std::fprintf(stderr, "outpost16: cannot save to %s (%s); progress is kept in memory and saving is retried\n",
                     store.Folder().c_str(), reportedSaveError.c_str());
    else
        std::fprintf(stderr, "outpost16: saving to %s works again\n", store.Folder().c_str());
}

bool GameSession::StartupFinished() const {
    if (!world) return false;
    engine::World::Scope scope(*world);
    auto* ui = world->FindObjectOfType<game::UIManager>(true);
    return ui && ui->StartupFinished();
}

void GameSession::RunUntilStarted() {
    for (int i = 0; i < MAX_STARTUP_FRAMES && !StartupFinished(); i++) Frame();
    if (!StartupFinished()) engine::Log::Error("start-up did not finish");
}

void GameSession::Restart() {
    world->Quit();
    MakeWorld();
    RunUntilStarted();
}

void GameSession::Crash() {
    MakeWorld();
    RunUntilStarted();
}

void GameSession::Quit() {
    if (quit) return;
    quit = true;
    world->Quit();
}

engine::Instant GameSession::DeviceNow() const { return world->Now(); }

void GameSession::ShiftClock(std::chrono::milliseconds by) { world->Clock().Shift(by); }

void GameSession::SetClock(engine::Instant at) { world->Clock().Set(at, world->GetTime().realtimeSinceStartup); }

}  // namespace app
