#include "app/WindowCommands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/BoardCommands.h"
#include "app/PointerCommands.h"
#include "app/ScriptRunner.h"
#include "app/ServiceCommands.h"
#include "frontend/DesktopRunner.h"

namespace app {

void WindowHost::Frame() {
    if (!runner.PumpEvents(nullptr)) {
        session.Quit();  // the window was closed: quit as the application quits
        return;
    }
    runner.ApplyScreen(session.GetWorld());
    session.Frame();
    if (!session.Quitting()) runner.Present(session.GetWorld());
}

void WindowCommands::Register(Console& console, frontend::DesktopRunner& runner) {
    console.AddCommand("screenshot", [&runner](Console& c, std::string_view args) { ScreenshotCommand(c, runner, args); });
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
    // The same commands as ScriptRunner::Run gives a headless run, plus the window's own.
    PointerCommands::Register(console);
    BoardCommands::Register(console);
    RegisterServiceCommands(console);
    Register(console, runner);
    return console.Run(script);
}

int WindowCommands::RunDesktop(const LaunchOptions& launch) {
    std::string error;
    frontend::WindowOptions window{launch.width, launch.height, launch.fullscreen, "Outpost 16"};
    auto runner = frontend::DesktopRunner::Open(window, error);
    if (!runner) {
        std::fprintf(stderr, "outpost16: cannot open a window: %s; use --headless to run without one\n", error.c_str());
        return 1;
    }
    std::unique_ptr<std::istream> script;
    if (launch.script) {
        script = ScriptRunner::OpenScript(*launch.script, error);
        if (!script) {
            std::fprintf(stderr, "outpost16: %s\n", error.c_str());
            return CommandLine::EXIT_USAGE;
        }
    }
    SessionOptions options = CommandLine::ToSessionOptions(launch);
    runner->DrawableSize(options.width, options.height);  // the UI lays out for the pixels it gets
    GameSession session(options);
    session.Start();
    if (script) return RunScript(session, *runner, *script, std::cout);
    runner->Run({[&]() -> engine::World& { return session.GetWorld(); }, [&](double dt) { session.Frame(dt); },
                 [&] { return session.Quitting(); }, [&] { session.Quit(); }});
    return 0;
}

}  // namespace app
