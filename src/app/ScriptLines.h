#pragma once
#include <optional>
#include <string>

#include "app/Console.h"

namespace app {

// The lines of a script on a file descriptor (a pipe, a terminal), taken as
// they arrive without ever waiting for one, so a window keeps drawing and
// taking the player's input while the writer is quiet. Lines keep the
// console's limit: past MAX_LINE_BYTES without a newline the script is over.
class ScriptLines {
public:
    explicit ScriptLines(int fd) : fd(fd) {}  // not closed here

    // The next line when a whole one is there (or the last one at the end);
    // nothing while the writer has not sent one yet; READ_ERROR after the lines
    // read before the descriptor failed.
    std::optional<Console::LineRead> Next(std::string& line);

private:
    // Reads what is there now; false when nothing was.
    bool ReadAvailable();

    int fd;
    std::string buffer;
    bool ended = false;
    bool failed = false;  // ended by a read error rather than by the writer closing
};

}  // namespace app
