#pragma once
#include <iosfwd>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameSession.h"
#include "app/SessionHost.h"
#include "frontend/DesktopRunner.h"

namespace app {

// Lets the console drive a session in the window: each frame also handles the
// window's events (closing, resizing) and draws and swaps, so a script can be
// watched as it plays. The script is the finger: the mouse does not reach the game.
class WindowHost final : public SessionHost {
public:
    WindowHost(GameSession& session, frontend::DesktopRunner& runner) : SessionHost(session), runner(runner) {}
    void Frame() override;

private:
    frontend::DesktopRunner& runner;
};

// The desktop game: the window, the console in it and the `screenshot FILE` command.
class WindowCommands {
public:
    // Adds `screenshot FILE`, which exists only where there is a window.
    static void Register(Console& console, frontend::DesktopRunner& runner);
    static void ScreenshotCommand(Console& console, frontend::DesktopRunner& runner, std::string_view args);

    // Opens the window and plays, or runs the launch's script in it. When no
    // window can be opened, prints one line pointing to --headless and returns 1.
    static int RunDesktop(const LaunchOptions& launch);
    // Runs a console script in the window; the exit code as ScriptRunner::Run gives it.
    static int RunScript(GameSession& session, frontend::DesktopRunner& runner, std::istream& script,
                         std::ostream& out);
    // Runs the lines arriving on `fd` (standard input) as they come; while none is
    // there the window plays on as for a player, mouse and keys included.
    static int RunLiveScript(GameSession& session, frontend::DesktopRunner& runner, int fd, std::ostream& out);
    // The session as the window's own frame loop drives it.
    static frontend::RunnerSession PlayerSession(GameSession& session);
};

}  // namespace app
