/*
 * Splits a descriptor's bytes into lines, serving what is buffered before it polls for more, so
 * end or failure is reported only after the remaining text.
 */
#include "app/ScriptLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace app {
namespace {
constexpr size_t CHUNK = 64 * 1024;
}

std::optional<Console::LineRead> ScriptLines::Next(std::string& line) {
    for (;;) {
        size_t newline = buffer.find('\n');
        const size_t length = newline == std::string::npos ? buffer.size() : newline;
        // Checked before looking for a newline, so an endless line cannot grow the buffer
        // indefinitely. The buffer is kept, so later calls answer TOO_LONG again.
        if (length > Console::MAX_LINE_BYTES) return Console::LineRead::TOO_LONG;
        if (newline != std::string::npos || (ended && !buffer.empty())) {
            line.assign(buffer, 0, length);
            buffer.erase(0, newline == std::string::npos ? buffer.size() : newline + 1);
            return Console::LineRead::LINE;
        }
        if (ended) return failed ? Console::LineRead::READ_ERROR : Console::LineRead::END;
        if (!ReadAvailable()) return std::nullopt;
    }
}

bool ScriptLines::ReadAvailable() {
    pollfd p{fd, POLLIN, 0};
    // A zero timeout makes the poll return at once, which keeps the read below from waiting on a
    // quiet writer.
    if (::poll(&p, 1, 0) <= 0) return false;
    char chunk[CHUNK];
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    if (n <= 0) {
        ended = true;  // the writer is gone (or the descriptor broke): the script is over
        failed = n < 0;
        return true;
    }
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
}

}  // namespace app
