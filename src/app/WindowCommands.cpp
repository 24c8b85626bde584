#include "app/WindowCommands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/services/RecordingAudio.h"
#include "frontend/DesktopRunner.h"
#include "frontend/RenderSettings.h"
#include "frontend/audio/MixerAudio.h"
#include "game/ui/BackKey.h"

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
    ScriptRunner::RegisterCommands(console);  // as a headless run has them, plus the window's own
    Register(console, runner);
    return console.Run(script);
}

int WindowCommands::RunDesktop(const LaunchOptions& launch) {
    std::string error;
    frontend::WindowOptions window{launch.width, launch.height, launch.fullscreen, "Outpost 16",
                                   launch.msaa.value_or(frontend::RenderSettings::AUTO)};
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
    // Real speakers behind the recorder, so the console's `sounds` still works in the window.
    session.SetWorldSetup([](engine::World& world) {
        world.Services().audio = std::make_shared<engine::RecordingAudio>(std::make_shared<frontend::MixerAudio>());
    });
    runner->onPauseKey = [&session] {
        engine::World::Scope scope(session.GetWorld());
        game::BackKey::TogglePause();
    };
    session.Start();
    if (script) return RunScript(session, *runner, *script, std::cout);
    runner->Run({[&]() -> engine::World& { return session.GetWorld(); }, [&](double dt) { session.Frame(dt); },
                 [&] { return session.Quitting(); }, [&] { session.Quit(); }});
    return 0;
}

}  // namespace app
