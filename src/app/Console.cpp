/*
 * Runs a text script against a game, one command a line. Run reads a line, Take decides whether
 * reading goes on, and Execute passes the text to RunCommand, which looks its first word up in a
 * map of handlers. Handlers reach the game through the host and the path resolver, advance it with
 * RunFrames or RunFramesUntil, and answer through Print, Error or Fail. The last two also set the
 * shared `failed` flag. Finish quits the host if nothing else has and returns the exit code.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>
#include <vector>

#include "engine/core/Chars.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/DateStamp.h"

namespace app {
namespace {

// Real time accumulates one frame time at a time; a wait of exactly S seconds must
// not run one more frame because the sum came out a hair short.
constexpr double TIME_EPSILON = 1e-9;
// About 3000 years: further than any date the save can hold.
constexpr double MAX_CLOCK_SHIFT_SECONDS = 1e11;

// Carriage return counts as blank, so scripts with CRLF line ends work. Newline is absent because
// ReadLine has already removed it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The first word and the rest of the text after it.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text) {
    // "  expect a  b c " gives "expect" and "a  b c": blanks around the rest are dropped, those
    // inside it are kept. Blank text gives two empty views.
    text = Trim(text);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) end++;
    return {text.substr(0, end), Trim(text.substr(end))};
}

// The text from the start of `first` to the end of `last`, both views into the same line.
std::string_view Span(std::string_view first, std::string_view last) {
    // Recovers the original text between two words, including runs of blanks that splitting into
    // words would lose. It is only valid when `first` does not come after `last` in the line.
    return {first.data(), static_cast<size_t>(last.data() + last.size() - first.data())};
}

// The text must be a number from end to end and finite, so "5s", "inf" and "nan" give nothing.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = engine::ParseFloat(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseCount(std::string_view text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Negative times are refused here, which also stops a second sign in `clock +-5`.
std::optional<double> ParseSeconds(std::string_view text) {
    std::optional<double> s = ParseNumber(text);
    if (!s || *s < 0) return std::nullopt;
    return s;
}

// Output is one line per item: a newline inside a value would break that.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Reads up to a newline. Stops reading as soon as a line outgrows MAX_LINE_BYTES:
// a stream without newlines (/dev/zero) would otherwise be read forever.
Console::LineRead Console::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading from the buffer directly lets its exceptions reach the catch below; the istream read
    // functions would turn them into a state flag.
    std::streambuf* buf = in.rdbuf();
    if (!buf) return LineRead::END;
    using Traits = std::streambuf::traits_type;
    // Tells an empty line from the end of input: "\n" gives LINE with no text, no bytes at all
    // give END. A last line without a newline still counts as a line.
    bool any = false;
    try {
        for (Traits::int_type ch = buf->sbumpc(); !Traits::eq_int_type(ch, Traits::eof()); ch = buf->sbumpc()) {
            any = true;
            if (ch == '\n') break;
            // Tested before the byte is added, so a line of exactly MAX_LINE_BYTES passes if a
            // newline or the end follows.
            if (line.size() >= MAX_LINE_BYTES) return LineRead::TOO_LONG;
            line.push_back(Traits::to_char_type(ch));
        }
    } catch (const std::ios_base::failure&) {
        // A file buffer throws when read(2) fails (EIO, a special file); the line read so far is no command.
        return LineRead::READ_ERROR;
    }
    return any ? LineRead::LINE : LineRead::END;
}

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reports the error itself, so callers just return on false.
bool NoArguments(Console& c, std::string_view word, std::string_view args) {
    if (args.empty()) return true;
    c.Error(std::string(word) + " takes no arguments");
    return false;
}

void FramesCommand(Console& c, std::string_view args) {
    std::optional<long long> n = ParseCount(args);
    if (!n || *n < 0) return c.Error("frames needs a whole number of frames, got " + Quoted(args));
    // RunFrames would refuse such a count without running a frame; checking first gives the script
    // a message.
    if (*n > Console::MAX_FRAMES)
        return c.Error("frames runs at most " + std::to_string(Console::MAX_FRAMES) + " frames");
    c.RunFrames(*n);
}

void WaitCommand(Console& c, std::string_view args) {
    std::optional<double> s = ParseSeconds(args);
    if (!s) return c.Error("wait needs a number of seconds, got " + Quoted(args));
    // Running out of time is the normal end of a wait, so just the frame cap is an error. At 1/60
    // s a frame, `wait 1` takes 60 frames.
    if (c.RunFramesUntil(nullptr, *s) == Console::FrameRun::OUT_OF_FRAMES)
        c.Error("wait stopped after " + std::to_string(Console::MAX_FRAMES) + " frames");
}

// A condition of `until`, checked against the world before each frame.
struct Condition {
    // The comparisons read a value by path, SHOWN and HIDDEN ask about visibility. The equality
    // kinds use `value` as text, AT_LEAST and AT_MOST use `number`.
    enum class Kind { EQUAL, NOT_EQUAL, AT_LEAST, AT_MOST, SHOWN, HIDDEN };
    Kind kind = Kind::EQUAL;
    std::string path;
    std::string value;
    double number = 0;
    double timeout = Console::DEFAULT_TIMEOUT_SECONDS;
};

constexpr const char* CONDITION_FORMS =
    "until needs state NAME, PATH == VALUE, PATH != VALUE, PATH >= N, PATH <= N, shown PATH or hidden PATH";

// Takes a trailing `timeout S` off `words`; false (and `error`) when S is unusable.
bool TakeTimeout(std::vector<std::string_view>& words, Condition& cond, std::string& error) {
    // Only the second-to-last word is looked at: `A.b == x y timeout 5` keeps the value "x y" and
    // gets a timeout of 5. This must run before the other parsing, or the value would swallow the
    // timeout.
    if (words.size() < 2 || words[words.size() - 2] != "timeout") return true;
    std::optional<double> t = ParseSeconds(words.back());
    if (!t) {
        error = "bad timeout " + Quoted(words.back()) + ": want a number of seconds";
        return false;
    }
    cond.timeout = *t;
    words.resize(words.size() - 2);
    return true;
}

// `state NAME`, `shown PATH`, `hidden PATH`.
bool ParseWordCondition(const std::vector<std::string_view>& words, Condition& cond) {
    // Returning false here means "not this form" and leaves the condition unchanged, so
    // ParseComparison can still try it.
    if (words.size() != 2) return false;
    if (words[0] == "state") {
        // `state NAME` is shorthand for an equality on this path; the kind keeps its default,
        // EQUAL.
        cond.path = "UIManager.settledState";  // LOADING until start-up has shown the menu
        cond.value = words[1];
        return true;
    }
    if (words[0] != "shown" && words[0] != "hidden") return false;
    cond.kind = words[0] == "shown" ? Condition::Kind::SHOWN : Condition::Kind::HIDDEN;
    cond.path = words[1];
    return true;
}

// `PATH OP VALUE`; VALUE runs to the end of the line (before any timeout).
bool ParseComparison(const std::vector<std::string_view>& words, Condition& cond, std::string& error) {
    static const std::map<std::string_view, Condition::Kind> OPERATORS = {{"==", Condition::Kind::EQUAL},
                                                                          {"!=", Condition::Kind::NOT_EQUAL},
                                                                          {">=", Condition::Kind::AT_LEAST},
                                                                          {"<=", Condition::Kind::AT_MOST}};
    auto op = words.size() >= 3 ? OPERATORS.find(words[1]) : OPERATORS.end();
    if (op == OPERATORS.end()) return false;
    cond.kind = op->second;
    cond.path = words[0];
    // Equality values are taken from the original line, so spaces between their words must match
    // too.
    cond.value = Span(words[2], words.back());
    if (cond.kind != Condition::Kind::AT_LEAST && cond.kind != Condition::Kind::AT_MOST) return true;
    // An ordering needs exactly one numeric word. Failing here replaces the general message with a
    // specific one, while an unknown operator above leaves it as it was.
    std::optional<double> n = words.size() == 3 ? ParseNumber(words[2]) : std::nullopt;
    if (!n) {
        error = std::string(words[1]) + " needs a number, got " + Quoted(cond.value);
        return false;
    }
    cond.number = *n;
    return true;
}

std::optional<Condition> ParseCondition(std::string_view args, std::string& error) {
    std::vector<std::string_view> words = Console::Words(args);
    Condition cond;
    if (!TakeTimeout(words, cond, error)) return std::nullopt;
    // Set in advance as the message for text that fits no form. It stays set on success too, so
    // callers must test the returned condition and not `error`.
    error = CONDITION_FORMS;
    if (ParseWordCondition(words, cond) || ParseComparison(words, cond, error)) return cond;
    return std::nullopt;
}

// BROKEN means that waiting longer cannot help, so the wait stops at once with a reason.
enum class Check { HOLDS, NOT_YET, BROKEN };

// A transient path error (a dead reference, a short list) waits; any other breaks the wait.
Check Waits(const PathError& e, std::string& broken) {
    if (e.transient) return Check::NOT_YET;
    broken = e.message;
    return Check::BROKEN;
}

// Checks the condition once against the current world. A path that cannot be reached yet is
// NOT_YET even for HIDDEN and NOT_EQUAL, so a missing object does not count as hidden or as
// different.
Check Evaluate(const Condition& cond, const PathResolver& paths, std::string& broken) {
    using Kind = Condition::Kind;
    if (cond.kind == Kind::SHOWN || cond.kind == Kind::HIDDEN) {
        PathOutcome<bool> shown = paths.Shown(cond.path);
        if (!shown.Ok()) return Waits(shown.error, broken);
        // One comparison serves both kinds: for HIDDEN the right side is false, so a path that is
        // not shown holds.
        return *shown.value == (cond.kind == Kind::SHOWN) ? Check::HOLDS : Check::NOT_YET;
    }
    PathOutcome<std::string> got = paths.Get(cond.path);
    if (!got.Ok()) return Waits(got.error, broken);
    // Escaped like printed output, so a script can compare with exactly what `get` showed.
    std::string text = OneLine(*got.value);
    if (cond.kind == Kind::EQUAL) return text == cond.value ? Check::HOLDS : Check::NOT_YET;
    if (cond.kind == Kind::NOT_EQUAL) return text != cond.value ? Check::HOLDS : Check::NOT_YET;
    std::optional<double> n = ParseNumber(text);
    if (!n) {
        broken = Quoted(cond.path) + " is not a number: " + text;
        return Check::BROKEN;
    }
    bool holds = cond.kind == Kind::AT_LEAST ? *n >= cond.number : *n <= cond.number;
    return holds ? Check::HOLDS : Check::NOT_YET;
}

void UntilCommand(Console& c, std::string_view args) {
    std::string error;
    std::optional<Condition> cond = ParseCondition(args, error);
    if (!cond) return c.Error(error);
    std::string broken;
    // Ends the wait on success and on a broken condition alike; `broken` then tells the two apart.
    auto done = [&] { return Evaluate(*cond, c.Paths(), broken) != Check::NOT_YET; };
    Console::FrameRun run = c.RunFramesUntil(done, cond->timeout);
    // Must come before the timeout test, as a broken condition also returns DONE. A quit during
    // the wait reports nothing.
    if (!broken.empty())
        c.Error(broken);
    else if (run == Console::FrameRun::TIME_UP || run == Console::FrameRun::OUT_OF_FRAMES)
        c.Error("timeout");
}

void GetCommand(Console& c, std::string_view args) {
    // Paths hold no blanks, so a second word is a mistake and not part of the path.
    if (args.empty() || Console::Words(args).size() != 1) return c.Error("get needs one PATH");
    PathOutcome<std::string> got = c.Paths().Get(args);
    if (!got.Ok()) return c.Error(got.error.message);
    c.Print(OneLine(*got.value));
}

void ExpectCommand(Console& c, std::string_view args) {
    auto [path, want] = SplitFirst(args);
    if (path.empty()) return c.Error("expect needs PATH and VALUE");
    PathOutcome<std::string> got = c.Paths().Get(path);
    if (!got.Ok()) return c.Error(got.error.message);
    std::string text = OneLine(*got.value);
    // The comparison is between texts, so "1" does not match "1.0". An omitted VALUE is accepted
    // and matches an empty text.
    if (text == want)
        c.Print("ok");
    else
        c.Fail("FAIL " + std::string(path) + ": got " + text + ", want " + std::string(want));
}

void SetCommand(Console& c, std::string_view args) {
    auto [path, value] = SplitFirst(args);
    // Unlike `expect`, an empty value is refused. The value is the rest of the line and may
    // contain blanks.
    if (path.empty() || value.empty()) return c.Error("set needs PATH and VALUE");
    if (auto e = c.Paths().Set(path, std::string(value))) c.Error(e->message);
}

void CallCommand(Console& c, std::string_view args) {
    if (args.empty() || Console::Words(args).size() != 1) return c.Error("call needs one PATH and no arguments");
    if (auto e = c.Paths().Call(args)) c.Error(e->message);
}

// Reads the store as a new process would find it on disk, not the run's unflushed writes.
void PrefsCommand(Console& c, std::string_view args) {
    if (!NoArguments(c, "prefs", args)) return;
    engine::PreferenceStore disk(c.Host().GetWorld().Prefs().Folder());
    for (const auto& [key, value] : disk.Dump()) c.Print(OneLine(key) + "=" + OneLine(value));
}

void ClockCommand(Console& c, std::string_view args) {
    std::vector<std::string_view> words = Console::Words(args);
    if (words.size() == 2 && words[0] == "set") {
        std::optional<engine::Instant> at = game::DateStamp::ParseIso(words[1]);
        if (!at) return c.Error("bad clock time " + Quoted(words[1]) + ": want e.g. 2026-03-01T12:00:00Z");
        return c.Host().SetClock(*at);
    }
    // Words are not empty, so front() is valid. The sign is taken off here and put back on the
    // milliseconds below.
    if (words.size() == 1 && (words[0].front() == '+' || words[0].front() == '-')) {
        std::optional<double> s = ParseSeconds(words[0].substr(1));
        if (!s || *s > MAX_CLOCK_SHIFT_SECONDS) return c.Error("bad clock shift " + Quoted(words[0]));
        // "-1.5" becomes 1500 and then -1500 ms. The limit above keeps the result within 1e14,
        // well inside 64 bits.
        auto ms = static_cast<int64_t>(std::llround(*s * 1000.0));
        return c.Host().ShiftClock(std::chrono::milliseconds(words[0].front() == '-' ? -ms : ms));
    }
    c.Error("clock needs +S, -S or set ISO");
}

void RestartCommand(Console& c, std::string_view args) {
    if (NoArguments(c, "restart", args)) c.Host().Restart();
}

void CrashCommand(Console& c, std::string_view args) {
    if (NoArguments(c, "crash", args)) c.Host().Crash();
}

void LogCommand(Console& c, std::string_view args) {
    if (!NoArguments(c, "log", args)) return;
    for (const engine::LogLine& line : engine::Log::TakeSince())
        c.Print(std::string(engine::Log::LevelName(line.level)) + " " + OneLine(line.text));
}

void EchoCommand(Console& c, std::string_view args) { c.Print(args); }

void QuitCommand(Console& c, std::string_view args) {
    if (!NoArguments(c, "quit", args)) return;
    // The host may already be quitting, in which case it is not asked again. StopReading is called
    // either way.
    if (!c.Host().Quitting()) c.Host().Quit();
    c.StopReading();
}

}  // namespace

// Built-in words go in first, so one added later under the same name replaces the built-in.
Console::Console(ConsoleHost& host, std::ostream& out) : host(host), out(out) { AddBuiltInCommands(); }

void Console::AddBuiltInCommands() {
    AddCommand("frames", FramesCommand);
    AddCommand("wait", WaitCommand);
    AddCommand("until", UntilCommand);
    AddCommand("get", GetCommand);
    AddCommand("expect", ExpectCommand);
    AddCommand("set", SetCommand);
    AddCommand("call", CallCommand);
    AddCommand("prefs", PrefsCommand);
    AddCommand("clock", ClockCommand);
    AddCommand("restart", RestartCommand);
    AddCommand("crash", CrashCommand);
    AddCommand("log", LogCommand);
    AddCommand("echo", EchoCommand);
    AddCommand("quit", QuitCommand);
}

void Console::AddCommand(std::string word, Handler handler) { commands[std::move(word)] = std::move(handler); }

bool Console::HasCommand(std::string_view word) const { return commands.find(word) != commands.end(); }

int Console::Run(std::istream& script) {
    std::string line;
    for (;;) {
        // Kept apart from the Take call because the order in which arguments are evaluated is
        // unspecified: the view of `line` could be made before the read changes it.
        LineRead read = ReadLine(script, line);  // before `line` is looked at
        if (!Take(read, line)) break;
    }
    return Finish();
}

// Handles one read result and returns whether to read on. Stopping is tested first, so a line that
// was read after the run ended is not executed.
bool Console::Take(LineRead read, std::string_view line) {
    if (stopped || host.Quitting()) return false;
    if (read == LineRead::END) return false;
    if (read == LineRead::READ_ERROR) {
        // A broken or oversized read counts as a failure, whereas a plain end of input does not.
        Error("reading the script failed; it ends here");
        out.flush();
        return false;
    }
    if (read == LineRead::TOO_LONG) {
        // What follows the cut is no command, and reading on may never end.
        Error("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes; the script ends here");
        out.flush();
        return false;
    }
    return Execute(line);
}

int Console::Finish() {
    // A script that ends without `quit` still shuts the host down, and one that has quit does not
    // do so twice.
    if (!host.Quitting()) host.Quit();
    out.flush();
    return ExitCode();
}

bool Console::Execute(std::string_view line) {
    std::string_view text = Trim(line);
    if (!text.empty() && text.front() != '#') RunCommand(text);
    // Flushing after each line lets a program on the other end of a pipe see the answer before it
    // sends the next command.
    out.flush();
    return !stopped && !host.Quitting();
}

void Console::RunCommand(std::string_view text) {
    auto [word, args] = SplitFirst(text);
    auto it = commands.find(word);
    if (it == commands.end()) return Error("unknown command " + Quoted(word));
    Handler handler = it->second;  // a handler may add commands while it runs
    try {
        handler(*this, args);
    } catch (const std::exception& e) {
        // Game code that throws on a scripted poke must not end the whole run.
        Error(std::string(word) + " failed: " + e.what());
    }
}

void Console::Print(std::string_view line) { out << line << '\n'; }

// Marks the run as failed but does not stop it: the script goes on with its next line.
void Console::Error(std::string_view what) {
    failed = true;
    out << "error: " << what << '\n';
}

// Fails the run like Error but prints the line as given, for a check that ran and did not match.
void Console::Fail(std::string_view line) {
    failed = true;
    out << line << '\n';
}

// Runs frames until `done` holds, the time passes, the cap is reached or the host quits. A null
// `done` makes it a plain wait. The world is fetched anew for each use and not kept across frames.
Console::FrameRun Console::RunFramesUntil(const std::function<bool()>& done, double seconds) {
    double start = host.GetWorld().GetTime().realtimeSinceStartup;
    for (long long n = 0;; n++) {
        // Comes before the time check, so a condition that already holds costs no frame, one met
        // right at the deadline still succeeds, and a timeout of 0 gets one look.
        if (done && done()) return FrameRun::DONE;
        if (host.GetWorld().GetTime().realtimeSinceStartup - start >= seconds - TIME_EPSILON) return FrameRun::TIME_UP;
        // `n` counts the frames already run, so exactly MAX_FRAMES can run before this ends a wait
        // whose time does not advance far enough.
        if (n >= MAX_FRAMES) return FrameRun::OUT_OF_FRAMES;
        host.Frame();
        if (host.Quitting()) return FrameRun::QUIT;
    }
}

Console::FrameRun Console::RunFrames(long long count) {
    // Too large a count is refused before the first frame instead of being cut short.
    if (count > MAX_FRAMES) return FrameRun::OUT_OF_FRAMES;
    for (long long i = 0; i < count; i++) {
        host.Frame();
        if (host.Quitting()) return FrameRun::QUIT;
    }
    return FrameRun::DONE;
}

// Splits on runs of blanks without producing empty words; blank text gives an empty list. The
// words are views, so they must not outlive the text passed in.
std::vector<std::string_view> Console::Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) pos++;
        size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos])) pos++;
        // Trailing blanks bring the loop here with nothing collected, and this test keeps them
        // from adding an empty word.
        if (pos > start) words.push_back(text.substr(start, pos - start));
    }
    return words;
}

}  // namespace app
