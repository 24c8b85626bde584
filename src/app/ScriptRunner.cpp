/*
 * Builds a host and a console for one script run, registers the shared commands before the first
 * line is read, and returns the console's result as the exit code. The window and the browser page
 * call the same registration, so a script finds these commands there too.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/BoardCommands.h"
#include "app/CrowdCommand.h"
#include "app/PointerCommands.h"
#include "app/ServiceCommands.h"

namespace app {

int ScriptRunner::Run(GameSession& session, std::istream& script, std::ostream& out) {
    SessionHost host(session);
    Console console(host, out);
    RegisterCommands(console);
    return console.Run(script);
}

void ScriptRunner::RegisterCommands(Console& console) {
    PointerCommands::Register(console);
    BoardCommands::Register(console);
    CrowdCommand::Register(console);
    RegisterServiceCommands(console);
}

std::unique_ptr<std::istream> ScriptRunner::OpenScript(const std::string& path, std::string& error) {
    if (path == "-") return std::make_unique<std::istream>(std::cin.rdbuf());
    // With an error code given, a missing path answers false instead of throwing, and the open
    // below then reports it through errno.
    std::error_code ec;
    // Opening a folder succeeds on Linux and then reads as an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script '" + path + "': it is a folder";
        return nullptr;
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) {
        error = "cannot read script '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    return file;
}

}  // namespace app
