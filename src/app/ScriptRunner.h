#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/SessionHost.h"

namespace app {

// Runs a console script against a started session (its first command runs on
// the first frame), then quits the session as the application quits.
class ScriptRunner {
public:
    // Returns the exit code: 0 when every command succeeded, 1 otherwise.
    static int Run(GameSession& session, std::istream& script, std::ostream& out);
    // The commands every run has beyond the console's own (pointer, board, services).
    static void RegisterCommands(Console& console);
    // Opens FILE, or standard input for "-"; null (and `error`) when it cannot be read.
    static std::unique_ptr<std::istream> OpenScript(const std::string& path, std::string& error);
};

}  // namespace app
