#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "engine/prefs/DataFolderLock.h"
#ifdef OUTPOST_HAS_WINDOW
#include "app/WindowCommands.h"
#include "frontend/Png.h"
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

// The bot always plays headless; the balance report's plot uses the front end's PNG writer when it is built.
int RunBot(const app::LaunchOptions& launch) {
    app::PictureWriter writer;
#ifdef OUTPOST_HAS_WINDOW
    writer = [](const std::filesystem::path& path, const app::Picture& picture, std::string& error) {
        return frontend::Png::Write(path, frontend::RgbImage{picture.width, picture.height, picture.pixels}, error);
    };
#endif
    return app::Autoplay::RunCommandLine(launch, writer, std::cout);
}

// A second copy on the same data folder would overwrite the first one's saves, and so
// would any copy playing on it without the lock.
constexpr int EXIT_FOLDER_IN_USE = 3;

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::CommandLine::Parse(argc, argv);
    if (parsed.exit) {
        std::FILE* stream = parsed.exit->code == 0 ? stdout : stderr;
        std::fputs(parsed.exit->text.c_str(), stream);
        return parsed.exit->code;
    }
    // The bot plays on scratch folders of its own unless --data-dir names one.
    const bool ownFolder = parsed.options.balanceReport || (parsed.options.autoplay && !parsed.options.dataDir);
    if (ownFolder) return RunBot(parsed.options);
    const engine::DataFolderLock lock(app::CommandLine::ToSessionOptions(parsed.options).dataDir);
    if (!lock.MayPlay()) {
        std::fprintf(stderr, "outpost16: %s; %s\n", lock.Error().c_str(),
                     lock.HeldElsewhere() ? "close it first"
                                          : "the game does not start without its lock, which keeps a second copy "
                                            "from overwriting its saves");
        return EXIT_FOLDER_IN_USE;
    }
    // A folder that takes no file at all is the store's to report when it saves.
    if (parsed.options.autoplay) return RunBot(parsed.options);
#ifdef OUTPOST_HAS_WINDOW
    if (!parsed.options.headless) return app::WindowCommands::RunDesktop(parsed.options);
#else
    if (!parsed.options.headless)
        std::fprintf(stderr, "outpost16: the window is not built yet; running headless with the console on %s\n",
                     parsed.options.script ? parsed.options.script->c_str() : "standard input");
#endif
    return RunHeadless(parsed.options);
}
