#include "app/GameSession.h"

#include "content/MainScene.h"
#include "engine/core/Log.h"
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
    if (world->QuitRequested()) Quit();  // the game asked to close, e.g. from the leave dialog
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
