#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#ifdef OUTPOST_HAS_WINDOW
#include "app/WindowCommands.h"
#endif

namespace {

int RunHeadless(const app::LaunchOptions& launch) {
    std::string error;
    std::string source = launch.script.value_or("-");
    auto script = app::ScriptRunner::OpenScript(source, error);
    if (!script) {
        std::fprintf(stderr, "outpost16: %s\n", error.c_str());
        return 2;
    }
    app::GameSession session(app::CommandLine::ToSessionOptions(launch));
    session.Start();
    return app::ScriptRunner::Run(session, *script, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::CommandLine::Parse(argc, argv);
    if (parsed.exit) {
        std::FILE* stream = parsed.exit->code == 0 ? stdout : stderr;
        std::fputs(parsed.exit->text.c_str(), stream);
        return parsed.exit->code;
    }
#ifdef OUTPOST_HAS_WINDOW
    if (!parsed.options.headless) return app::WindowCommands::RunDesktop(parsed.options);
#else
    if (!parsed.options.headless)
        std::fprintf(stderr, "outpost16: the window is not built yet; running headless with the console on %s\n",
                     parsed.options.script ? parsed.options.script->c_str() : "standard input");
#endif
    return RunHeadless(parsed.options);
}
