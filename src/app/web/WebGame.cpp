/*
 * Drives a session from the browser's frame callback. Each Tick either runs one queued console
 * line through Command or, when not in manual stepping, plays one live frame with the time since
 * the last tick. Console commands step the game through Frame, and their text collects in a string
 * stream that Command empties and returns. Both paths finish with SyncWhenFlushed and EndWhenQuit,
 * so a save or a quit is noticed whichever one caused it. Once ended is set, commands are refused
 * until PlayAgain clears it and calls Start again.
 */
#include "app/web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "app/ScriptRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "frontend/PlayerWorld.h"
#include "frontend/web/OpenAlAudio.h"
#include "frontend/web/WebRunner.h"
#include "frontend/web/WebSaveTransfer.h"

namespace app {
namespace {

// A difference in any one field counts as a new file: a store of the same size written in the same
// second still differs by its inode.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}

}  // namespace

WebGame::WebGame(frontend::WebRunner& runner, const LaunchOptions& launch, bool manualStepping)
    // The host's part is bound to the session before the session is built; it is only used after.
    : SessionHost(session),
      runner(runner),
      session(CommandLine::ToSessionOptions(launch)),
      console(*this, output),
      manual(manualStepping) {
    ScriptRunner::RegisterCommands(console);
    session.SetWorldSetup([this](engine::World& world) {
        frontend::PlayerWorld::Setup(world, std::make_shared<frontend::OpenAlAudio>(ASSET_DIR),
                                     std::make_shared<frontend::WebSaveTransfer>());
        world.Prefs().NoteCopyResult(copyError);
    });
}

WebGame::~WebGame() = default;

void WebGame::Start() {
    session.Start();
    runner.ApplyScreen(session.GetWorld());
    // Taken afresh on each start, so that the first tick after PlayAgain does not count the time
    // spent on the closed screen.
    lastTick = emscripten_get_now();
    runner.Run([this] { Tick(); });
}

void WebGame::QueueScript(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) script.push_back(line);
}

std::string WebGame::TakeOutput() {
    std::string text = output.str();
    // Emptying the text leaves the stream's error flags as they were; this resets them.
    output.str({});
    output.clear();
    return text;
}

void WebGame::Frame() {
    runner.ApplyScreen(session.GetWorld());
    runner.DeliverInput(session.GetWorld());
    session.Frame();
}

std::string WebGame::Command(const std::string& line) {
    if (ended) return "error: the game has ended\n";
    if (!console.Execute(line)) console.StopReading();
    std::string text = TakeOutput();
    // Frame does not draw, so the picture is presented once here, however many frames the line
    // ran.
    if (!session.Quitting()) runner.Present(session.GetWorld());
    SyncWhenFlushed();
    EndWhenQuit();
    return text;
}

void WebGame::Tick() {
    double now = emscripten_get_now();
    // Milliseconds become seconds: a gap of 20 ms gives 0.02, a stall of 2 s gives 0.25, and a
    // clock that went back gives 0.
    double dt = std::clamp((now - lastTick) / 1000.0, 0.0, MAX_FRAME_SECONDS);
    lastTick = now;
    // A tick that runs a line plays no live frame, so only the line's own frames advance the game.
    if (!script.empty()) {
        std::string line = script.front();
        script.pop_front();
        std::string text = Command(line);
        if (!text.empty()) EM_ASM({ Module.outpostPrint(UTF8ToString($0)); }, text.c_str());
        return;
    }
    if (manual || ended) return;
    runner.ApplyScreen(session.GetWorld());
    runner.DeliverInput(session.GetWorld());
    session.Frame(dt);
    if (!session.Quitting()) runner.Present(session.GetWorld());
    SyncWhenFlushed();
    EndWhenQuit();
}

void WebGame::SyncWhenFlushed() {
    struct stat now {};
    std::string file = std::string(DATA_DIR) + "/" + engine::PreferenceStore::FILE_NAME;
    // Until a store file exists there is nothing to copy, and an unchanged one asks for no second
    // sync.
    if (stat(file.c_str(), &now) != 0 || SameFile(now, storeSeen)) return;
    storeSeen = now;
    EM_ASM({ Module.outpostSync(); });
}

void WebGame::PageHidden() {
    if (ended) return;
    // Flush has to come first, since the sync is asked for only when the file on disk has changed.
    session.GetWorld().Prefs().Flush();
    SyncWhenFlushed();
}

void WebGame::PlayAgain() {
    if (!ended) return;
    ended = false;
    runner.DropInput();
    Start();
}

void WebGame::NoteCopy(const std::string& error) {
    // A repeated error is printed once. After a success has emptied copyError, the same error is
    // printed again.
    if (error != copyError && !error.empty())
        std::fprintf(stderr, "outpost16: the save is not in the browser's storage: %s\n", error.c_str());
    copyError = error;
    if (!ended) session.GetWorld().Prefs().NoteCopyResult(error);
}

void WebGame::EndWhenQuit() {
    // Called after every command and live frame, so the flag lets the page be told of an end only
    // once per run.
    if (!session.Quitting() || ended) return;
    ended = true;
    runner.Stop();
    SyncWhenFlushed();
    EM_ASM({ Module.outpostEnded(); });
}

}  // namespace app
