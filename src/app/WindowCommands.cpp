/*
 * Runs the desktop game in a window, in one of three ways: a script read from a file, lines
 * arriving live on standard input, or plain play. RunDesktop opens the window and the script
 * before it starts the session, then picks the way. Both script ways build a WindowHost and a
 * console, so a frame asked for by a command passes through WindowHost::Frame; plain play, and the
 * waits between live lines, go through the callbacks of PlayerSession instead.
 */
#include "app/WindowCommands.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/ScriptLines.h"
#include "app/ScriptRunner.h"
#include "engine/scene/World.h"
#include "frontend/DesktopRunner.h"
#include "frontend/PlayerWorld.h"
#include "frontend/RenderSettings.h"
#include "frontend/audio/MixerAudio.h"
#include "game/ui/BackKey.h"

namespace app {

void WindowHost::Frame() {
    GameSession& session = Session();
    if (!runner.PumpEvents(nullptr)) {
        session.Quit();  // the window was closed: quit as the application quits
        return;
    }
    // The screen is applied before the step, so that a window resized by the events just handled
    // is known to the world in this same frame.
    runner.ApplyScreen(session.GetWorld());
    session.Frame();
    // The step itself may have quit the session, and then nothing more is drawn.
    if (!session.Quitting()) runner.Present(session.GetWorld());
}

void WindowCommands::Register(Console& console, frontend::DesktopRunner& runner) {
    // The command keeps a reference to the runner, so the runner must outlive the console.
    console.AddCommand("screenshot",
                       [&runner](Console& c, std::string_view args) { ScreenshotCommand(c, runner, args); });
}

void WindowCommands::ScreenshotCommand(Console& console, frontend::DesktopRunner& runner, std::string_view args) {
    if (args.empty()) return console.Error("screenshot needs a file name");
    std::string error;
    if (!runner.Screenshot(console.Host().GetWorld(), std::string(args), error)) console.Error(error);
}

int WindowCommands::RunScript(GameSession& session, frontend::DesktopRunner& runner, std::istream& script,
                              std::ostream& out) {
    WindowHost host(session, runner);
    Console console(host, out);
    ScriptRunner::RegisterCommands(console);  // as a headless run has them, plus the window's own
    Register(console, runner);
    return console.Run(script);
}

int WindowCommands::RunLiveScript(GameSession& session, frontend::DesktopRunner& runner, int fd, std::ostream& out) {
    WindowHost host(session, runner);
    Console console(host, out);
    ScriptRunner::RegisterCommands(console);
    Register(console, runner);
    const frontend::RunnerSession player = PlayerSession(session);
    ScriptLines lines(fd);
    std::string line;
    while (!session.Quitting()) {
        // No value means that no line is waiting now, which is different from the end of the
        // input: that arrives as a value and is left to Take to judge.
        std::optional<Console::LineRead> read = lines.Next(line);
        if (!read) {
            // A false answer leaves the loop, and the exit code still comes from Finish.
            if (!runner.PlayFrame(player)) break;  // between lines the player plays
            continue;
        }
        if (!console.Take(*read, line)) break;
    }
    return console.Finish();
}

frontend::RunnerSession WindowCommands::PlayerSession(GameSession& session) {
    // The world is asked for on each call rather than held, because a restart can put a new one in
    // its place. The callbacks refer to the session, which must outlive them.
    return {[&session]() -> engine::World& { return session.GetWorld(); }, [&session](double dt) { session.Frame(dt); },
            [&session] { return session.Quitting(); }, [&session] { session.Quit(); }};
}

int WindowCommands::RunDesktop(const LaunchOptions& launch) {
    std::string error;
    frontend::WindowOptions window{launch.width,      launch.height,
                                   launch.fullscreen, !launch.resolutionGiven,
                                   "Outpost 16",      launch.msaa.value_or(frontend::RenderSettings::AUTO)};
    const frontend::SafeInsets insets{launch.safeArea.top, launch.safeArea.right, launch.safeArea.bottom,
                                      launch.safeArea.left};
    auto runner = frontend::DesktopRunner::Open(window, error, insets);
    if (!runner) {
        std::fprintf(stderr, "outpost16: cannot open a window: %s; use --headless to run without one\n", error.c_str());
        return 1;
    }
    // Opened before the session starts, so an unreadable script ends the launch with the usage
    // code and no game begun.
    std::unique_ptr<std::istream> script;
    if (launch.script) {
        script = ScriptRunner::OpenScript(*launch.script, error);
        if (!script) {
            std::fprintf(stderr, "outpost16: %s\n", error.c_str());
            return CommandLine::EXIT_USAGE;
        }
    }
    SessionOptions options = CommandLine::ToSessionOptions(launch);
    // The first world lays out for the area it gets; later ones are told by ApplyScreen.
    const frontend::PixelRect area = runner->GameArea();
    options.width = area.width;
    options.height = area.height;
    GameSession session(options);
    // The save file stays the local one, in the data folder.
    session.SetWorldSetup([](engine::World& world) {
        frontend::PlayerWorld::Setup(world, std::make_shared<frontend::MixerAudio>(), nullptr);
    });
    runner->onPauseKey = [&session] {
        // TogglePause is given no world, so the scope names the session's present one for the
        // length of the call.
        engine::World::Scope scope(session.GetWorld());
        game::BackKey::TogglePause();
    };
    session.Start();
    // This test must come before the next one: for "-" OpenScript also returned a stream, and
    // RunScript would take it and wait for each line without playing on in between. That stream
    // stays unread here.
    if (launch.script == "-") return RunLiveScript(session, *runner, STDIN_FILENO, std::cout);
    if (script) return RunScript(session, *runner, *script, std::cout);
    runner->Run(PlayerSession(session));
    return 0;
}

}  // namespace app
