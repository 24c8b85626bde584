#pragma once
#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/PathResolver.h"
#include "engine/time/Time.h"

namespace engine {
class World;
}

namespace app {

// What the console drives: one run of the game, stepped a frame at a time, that
// can be relaunched on the same data folder and device clock.
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;
    // The world of the current run; a new one after Restart() and Crash().
    virtual engine::World& GetWorld() = 0;
    // One frame of the run's frame time.
    virtual void Frame() = 0;
    // Quits as the application quits, starts anew and runs until start-up has finished.
    virtual void Restart() = 0;
    // Ends the run without any flush, then starts anew as Restart() does.
    virtual void Crash() = 0;
    // Quits as the application quits.
    virtual void Quit() = 0;
    // True once the run has quit, by the console or by the game itself.
    virtual bool Quitting() const = 0;
    virtual void ShiftClock(std::chrono::milliseconds by) = 0;
    virtual void SetClock(engine::Instant at) = 0;
};

// The automation console: runs script commands a line at a time against the
// host and prints what each prints. A command that cannot be used prints one
// `error: ...` line and the script goes on; the run then exits 1.
class Console {
public:
    // `args` is the rest of the line after the command word, without surrounding blanks.
    using Handler = std::function<void(Console& console, std::string_view args)>;

    static constexpr size_t MAX_LINE_BYTES = 64 * 1024;
    static constexpr long long MAX_FRAMES = 10'000'000;  // per command
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 60;

    Console(ConsoleHost& host, std::ostream& out);

    // Adds the command `word`, or replaces the one of that word.
    void AddCommand(std::string word, Handler handler);
    bool HasCommand(std::string_view word) const;

    enum class LineRead { LINE, TOO_LONG, END, READ_ERROR };
    // Reads one line (without its newline) into `line`; TOO_LONG once it outgrows
    // MAX_LINE_BYTES, having read no further; READ_ERROR when the source failed.
    static LineRead ReadLine(std::istream& in, std::string& line);

    // Runs the script to its end, to `quit` or to an overlong line, then quits
    // as the application quits (unless the run already has). Returns the exit code.
    int Run(std::istream& script);
    // Runs one line as read; false once the script should stop (its end, an
    // overlong line, a read error, `quit` or the run quitting).
    bool Take(LineRead read, std::string_view line);
    // Ends the script: quits as the application quits unless the run has. The exit code.
    int Finish();
    // Runs one script line; false once the script should stop.
    bool Execute(std::string_view line);
    int ExitCode() const { return failed ? 1 : 0; }

    // For command handlers.
    // The blank-separated words of a command's arguments.
    static std::vector<std::string_view> Words(std::string_view text);
    ConsoleHost& Host() { return host; }
    PathResolver Paths() { return PathResolver(host.GetWorld()); }
    void Print(std::string_view line);
    // Prints `error: <what>`; the run fails.
    void Error(std::string_view what);
    // Prints a failed check as it stands; the run fails.
    void Fail(std::string_view line);
    // Reads no further lines after the current one.
    void StopReading() { stopped = true; }

    enum class FrameRun { DONE, TIME_UP, OUT_OF_FRAMES, QUIT };
    // Runs frames until `done` holds (checked before each frame; null = never),
    // `seconds` of real time have passed, MAX_FRAMES ran or the run quit.
    FrameRun RunFramesUntil(const std::function<bool()>& done, double seconds);
    // Runs `count` frames (at most MAX_FRAMES); stops early when the run quits.
    FrameRun RunFrames(long long count);

private:
    void AddBuiltInCommands();
    void RunCommand(std::string_view text);

    ConsoleHost& host;
    std::ostream& out;
    std::map<std::string, Handler, std::less<>> commands;
    bool failed = false;
    bool stopped = false;
};

}  // namespace app
