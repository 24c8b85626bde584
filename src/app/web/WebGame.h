#pragma once
#include <sys/stat.h>
#include <deque>
#include <memory>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameSession.h"
#include "app/SessionHost.h"

namespace frontend {
class WebRunner;
}

namespace app {

// The game in a browser page: the session, stepped by the browser's frames at
// real time, and the console, which runs lines given in the page's URL or sent
// by the page's JavaScript. In manual stepping (the browser tests) only the
// console's frames advance the game, so a slow machine plays exactly the same.
// The save lives in IndexedDB: the page loads it before start-up, and every
// flush of the store is followed by a sync (see web/outpost-pre.js).
class WebGame final : public SessionHost {
public:
    static constexpr const char* DATA_DIR = "/data";
    static constexpr const char* ASSET_DIR = "/assets";
    static constexpr double MAX_FRAME_SECONDS = 0.25;  // a frame after a stall does not jump the game ahead

    WebGame(frontend::WebRunner& runner, const LaunchOptions& launch, bool manualStepping);
    ~WebGame() override;

    // Starts the session and the browser's frame loop.
    void Start();
    // Queues console lines (one a line) to run, one a browser frame.
    void QueueScript(const std::string& text);
    // Runs one console line now; what it printed.
    std::string Command(const std::string& line);
    // The page is hidden or closing: what is in memory goes to disk and to IndexedDB.
    void PageHidden();
    // After a quit: the game starts again on the save it left, in the same page.
    void PlayAgain();
    // How the page's last copy of the save into IndexedDB went: empty when it landed.
    void NoteCopy(const std::string& error);

    // The console's frame: the page's screen and input first.
    void Frame() override;

private:
    void Tick();
    std::string TakeOutput();
    // Asks the page for a sync when the store file was replaced since the last look.
    void SyncWhenFlushed();
    void EndWhenQuit();

    frontend::WebRunner& runner;
    GameSession session;
    std::ostringstream output;
    Console console;
    bool manual;
    std::deque<std::string> script;
    double lastTick = 0;
    struct stat storeSeen {};
    bool ended = false;
    std::string copyError;  // carried into every world, so a new one shows the banner too
};

}  // namespace app
