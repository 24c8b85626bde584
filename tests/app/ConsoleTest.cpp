/*
 * Runs console scripts against a small fake game and checks the output, the exit code and the
 * calls that reach the host. FakeHost owns a world in which Ticker counts frames and changes
 * Screens on fixed ones, so each wait has an exact expected frame count. ConsoleTest feeds scripts
 * through RunScript, which builds a new Console for each run; a run ends with the host quitting,
 * so table cases take a new host each. The last tests replace the streams, or start the real
 * program, to cover overlong lines, read errors and flushing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>

#include "app/Console.h"
#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace {
enum class Screen { LOADING, MENU };
}

// Gives the console the enum's texts, so that `expect UIManager.currState LOADING` compares names.
// LIST must keep the order of the enumerators, and the specialization has to stand before
// Screens::Reflect uses the type.
template <>
struct engine::EnumNames<Screen> {
    static constexpr const char* const LIST[] = {"LOADING", "MENU"};
    static constexpr std::span<const char* const> NAMES{LIST};
};

namespace {

// At 60 frames a second, script times turn into the frame counts expected below: 0.5 s is 30
// frames and 60 s is 3600.
constexpr double DT = 1.0 / 60.0;
constexpr int MENU_TICK = 30;   // the menu opens on this frame
constexpr int POPUP_TICK = 20;  // the popup label exists from this frame

class Label final : public engine::Behaviour<Label> {
public:
    static constexpr const char* TYPE_NAME = "Label";
    std::string text;
    // Lets a condition compare the component itself, as in `uiPopup == Hi`, without naming its
    // text field.
    std::string ConsoleText() const override { return text; }
    void Reflect(engine::Reflector& r) override { r.Field("text", text); }
};

class Screens final : public engine::Behaviour<Screens> {
public:
    // Scripts address the component by this name, not by the C++ class name.
    static constexpr const char* TYPE_NAME = "UIManager";
    Screen currState = Screen::LOADING;
    engine::Ref<engine::GameObject> uiMenu;
    engine::Ref<Label> uiPopup;
    void Reflect(engine::Reflector& r) override {
        r.Field("currState", currState);
        // Bound to the same variable as currState, so here a state counts as settled on the frame
        // it is set.
        r.Field("settledState", currState);  // what `until state` reads
        r.Field("uiMenu", uiMenu);
        r.Field("uiPopup", uiPopup);
    }
};

// Counts frames and plays a tiny start-up: a popup label appears, then the menu opens.
class Ticker final : public engine::Behaviour<Ticker> {
public:
    static constexpr const char* TYPE_NAME = "GameManager";
    int ticks = 0;
    engine::Ref<Screens> screens;
    void Update() override {
        // Counted first, so after n frames a script reads n. Until frame 20 uiPopup is null, which
        // the `until` tests use to check waiting on an empty reference.
        ticks++;
        if (ticks == POPUP_TICK) {
            auto popup = GetWorld().CreateObject("Popup")->AddComponent<Label>();
            popup->text = "Hi";
            screens->uiPopup = popup;
        }
        if (ticks == MENU_TICK) {
            screens->currState = Screen::MENU;
            screens->uiMenu->SetActive(true);
        }
    }
    void Reflect(engine::Reflector& r) override {
        r.Field("ticks", ticks);
        // Reads and writes go straight to the preference store. The setter stores a second key of
        // another type, so the prefs test has both an int and a string to list.
        r.Property<int>(
            "Stored", [this] { return GetWorld().Prefs().GetInt("Stored"); },
            [this](int v) {
                GetWorld().Prefs().SetInt("Stored", v);
                GetWorld().Prefs().SetString("Note", "n" + std::to_string(v));
            });
        // Throws on purpose: the console has to turn the exception into "error: call failed: boom"
        // and go on with the script.
        r.Method("Explode", [] { throw std::runtime_error("boom"); });
    }
};

// Stands in for the application and records what the console asks of it. The counters belong to
// the host, not to its world, so they keep running when a restart or crash builds a new world.
class FakeHost final : public app::ConsoleHost {
public:
    explicit FakeHost(std::filesystem::path folder) : folder(std::move(folder)) { Build(); }

    engine::World& GetWorld() override { return *world; }
    void Frame() override {
        world->Step(DT);
        frames++;
        if (onFrame) onFrame();
        // Checked after the step, so frame quitOnFrame still runs in full. The default -1 never
        // matches, as frames only counts up from 0.
        if (frames == quitOnFrame) quitting = true;  // the game quits by itself
    }
    void Restart() override {
        restarts++;
        // Quitting the old world flushes its preferences to disk before Build opens the same
        // folder again. Crash leaves this call out.
        world->Quit();
        Build();
    }
    void Crash() override {
        crashes++;
        Build();
    }
    void Quit() override {
        quits++;
        quitting = true;
        // The world is quit but not destroyed, so a test can still use the host after its script
        // has ended.
        world->Quit();
    }
    bool Quitting() const override { return quitting; }
    // Clock requests are only recorded; the world's own time does not move.
    void ShiftClock(std::chrono::milliseconds by) override { shifts.push_back(by); }
    void SetClock(engine::Instant at) override { clockSets.push_back(at); }

    int frames = 0;
    int quitOnFrame = -1;
    int restarts = 0;
    int crashes = 0;
    int quits = 0;
    std::vector<std::chrono::milliseconds> shifts;
    std::vector<engine::Instant> clockSets;
    std::function<void()> onFrame;

private:
    void Build() {
        engine::WorldOptions options;
        options.dataFolder = folder;
        // Destroys the old world before the new one is constructed. Assignment alone would build
        // the new one first and have two worlds open on one data folder.
        world.reset();
        world = std::make_unique<engine::World>(options);
        auto managers = world->CreateObject("Managers");
        auto screens = managers->AddComponent<Screens>();
        // The reference is set here, before any frame, because Ticker::Update uses it without a
        // null check.
        managers->AddComponent<Ticker>()->screens = screens;
        auto menu = world->CreateObject("Menu");
        menu->SetActive(false);
        screens->uiMenu = menu.get();
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
    bool quitting = false;
};

// Runs `script` to its end on `host`; returns what it printed.
std::string RunScript(FakeHost& host, const std::string& script, int& exitCode,
                      const std::function<void(app::Console&)>& extend = {}) {
    std::istringstream in(script);
    std::ostringstream out;
    app::Console console(host, out);
    // Runs before the script is read, so its lines can already use the added or replaced commands.
    if (extend) extend(console);
    exitCode = console.Run(in);
    return out.str();
}

class ConsoleTest : public testing::Test {
protected:
    // The log is shared by the whole process; without this the log test would also print lines
    // left by earlier tests.
    void SetUp() override { engine::Log::Clear(); }

    // Meant for one script per test: the shared host has quit once the script ends.
    std::string Run(const std::string& script) { return RunScript(host, script, exitCode, extend); }
    // A run on a new host, as a table case needs: a finished run has quit.
    std::string RunFresh(const std::string& script, int* frames = nullptr) {
        FakeHost fresh(folder.Path());
        std::string out = RunScript(fresh, script, exitCode, extend);
        // The count has to be copied out here, since the fresh host ends with this call.
        if (frames) *frames = fresh.frames;
        return out;
    }

    // Declared before host, so the folder is there when the host builds its world and outlives it
    // on the way out.
    PrefsTestFolder folder;
    FakeHost host{folder.Path()};
    std::function<void(app::Console&)> extend;
    int exitCode = -1;
};

TEST_F(ConsoleTest, PrintsOnlyWhatCommandsPrint) {
    // Comments and blank lines print nothing, while a bare echo prints an empty line. Echo drops
    // the outer spaces and the carriage return but keeps the inner gap, and the last line runs
    // although no newline ends it.
    EXPECT_EQ(Run("# a comment\n"
                  "\n"
                  "   \t\n"
                  "   # an indented comment\n"
                  "  echo hello   world  \r\n"
                  "frames 3\n"
                  "get GameManager.ticks\n"
                  "expect GameManager.ticks 3\n"
                  "echo\n"
                  "expect UIManager.currState LOADING"),  // no newline at the end
              "hello   world\n3\nok\n\nok\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(host.frames, 3);
}

TEST_F(ConsoleTest, FailedExpectPrintsGotAndWantAndFailsTheRun) {
    // Both failures are reported and the echo still runs: a failed expect marks the run with exit
    // code 1 but does not stop it.
    EXPECT_EQ(Run("frames 2\nexpect GameManager.ticks 4\nexpect uiMenu shown\necho still running\n"),
              "FAIL GameManager.ticks: got 2, want 4\nFAIL uiMenu: got hidden, want shown\nstill running\n");
    EXPECT_EQ(exitCode, 1);
}

TEST_F(ConsoleTest, UnusableCommandsPrintOneErrorLineAndTheScriptGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each message is matched in full, so rewording one in the console means changing it here.
    // Some rows sit next to a rule: 10000001 is one frame over the limit, FRAMES shows that
    // command words are case sensitive, and +1e300 is a finite number that is still refused as a
    // clock shift.
    const Case cases[] = {
        {"bogus", "error: unknown command 'bogus'"},
        {"FRAMES 1", "error: unknown command 'FRAMES'"},
        {"frames", "error: frames needs a whole number of frames, got ''"},
        {"frames -1", "error: frames needs a whole number of frames, got '-1'"},
        {"frames 2.5", "error: frames needs a whole number of frames, got '2.5'"},
        {"frames 99999999999999999999999",
         "error: frames needs a whole number of frames, got '99999999999999999999999'"},
        {"frames 10000001", "error: frames runs at most 10000000 frames"},
        {"wait -1", "error: wait needs a number of seconds, got '-1'"},
        {"wait nan", "error: wait needs a number of seconds, got 'nan'"},
        {"wait inf", "error: wait needs a number of seconds, got 'inf'"},
        {"until",
         "error: until needs state NAME, PATH == VALUE, PATH != VALUE, PATH >= N, PATH <= N, shown PATH or "
         "hidden PATH"},
        {"until GameManager.ticks > 3",
         "error: until needs state NAME, PATH == VALUE, PATH != VALUE, PATH >= N, "
         "PATH <= N, shown PATH or hidden PATH"},
        {"until GameManager.ticks >= many", "error: >= needs a number, got 'many'"},
        {"until state MENU timeout -1", "error: bad timeout '-1': want a number of seconds"},
        {"until GameManager.nothing == 3", "error: no field 'nothing' on GameManager"},
        {"until UIManager.currState >= 1", "error: 'UIManager.currState' is not a number: LOADING"},
        {"until shown GameManager.ticks", "error: 'GameManager.ticks' is not a scene object"},
        {"get", "error: get needs one PATH"},
        {"get GameManager.ticks extra", "error: get needs one PATH"},
        {"get nothing", "error: unknown root 'nothing'"},
        {"expect", "error: expect needs PATH and VALUE"},
        {"expect GameManager.nothing 1", "error: no field 'nothing' on GameManager"},
        {"set GameManager.ticks", "error: set needs PATH and VALUE"},
        {"set GameManager.ticks lots", "error: 'lots' does not fit 'GameManager.ticks': want a whole number"},
        {"call GameManager.ticks", "error: 'GameManager.ticks' is not an operation"},
        {"call GameManager.Explode", "error: call failed: boom"},
        {"clock", "error: clock needs +S, -S or set ISO"},
        {"clock 5", "error: clock needs +S, -S or set ISO"},
        {"clock +", "error: bad clock shift '+'"},
        {"clock +inf", "error: bad clock shift '+inf'"},
        {"clock --5", "error: bad clock shift '--5'"},
        {"clock +1e300", "error: bad clock shift '+1e300'"},
        {"clock set tomorrow", "error: bad clock time 'tomorrow': want e.g. 2026-03-01T12:00:00Z"},
        {"restart now", "error: restart takes no arguments"},
        {"prefs all", "error: prefs takes no arguments"},
        {"quit now", "error: quit takes no arguments"},
    };
    for (const Case& c : cases) {
        int frames = -1;
        // The trailing echo shows that the script goes on after the error. Zero frames show that a
        // command is refused before the world moves, even an `until` whose field does not exist.
        EXPECT_EQ(RunFresh(std::string(c.line) + "\necho after\n", &frames), std::string(c.error) + "\nafter\n")
            << c.line;
        EXPECT_EQ(exitCode, 1) << c.line;
        EXPECT_EQ(frames, 0) << c.line;
    }
}

TEST_F(ConsoleTest, CommandsOfLaterWorkAreUnknownUntilAdded) {
    for (const char* word :
         {"press", "tap", "hold", "drag", "key", "tile", "board", "ads", "events", "sounds", "haptics", "screenshot"}) {
        EXPECT_EQ(RunFresh(std::string(word) + " 1\n"), "error: unknown command '" + std::string(word) + "'\n");
        EXPECT_EQ(exitCode, 1);
    }
    // Set only after the loop, whose runs need the plain command set. Adding "echo" replaces the
    // built-in one, and "tile  3 " reaches its handler as "3", without the outer spaces.
    extend = [](app::Console& c) {
        c.AddCommand("tile",
                     [](app::Console& console, std::string_view args) { console.Print("tile " + std::string(args)); });
        c.AddCommand("echo", [](app::Console& console, std::string_view) { console.Print("replaced"); });
    };
    EXPECT_EQ(Run("tile  3 \necho x\n"), "tile 3\nreplaced\n");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ConsoleTest, FramesAndWaitRunExactlyTheFramesOfTheirTime) {
    // 5 frames, 60 for one second and none for `wait 0` make 65.
    EXPECT_EQ(Run("frames 5\nwait 1\nwait 0\nexpect Time.frameCount 65\nframes 0\n"), "ok\n");
    EXPECT_EQ(host.frames, 65);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ConsoleTest, UntilStopsOnTheFrameTheConditionHolds) {
    struct Case {
        const char* condition;
        int frames;
    };
    // The condition is tested before the first frame and again after each one. So `ticks <= 5`
    // costs no frame, while `ticks != 0` needs one, because ticks starts at 0. The exact counts
    // also show that nothing runs once the condition holds.
    const Case cases[] = {
        {"GameManager.ticks >= 10", 10},
        {"GameManager.ticks == 7", 7},
        {"GameManager.ticks != 0", 1},
        {"GameManager.ticks <= 5", 0},  // holds already: no frame runs
        {"state MENU", MENU_TICK},
        {"shown uiMenu", MENU_TICK},
        {"hidden uiMenu", 0},
        {"uiMenu.active == true", MENU_TICK},
        {"GameManager.ticks >= 10 timeout 5", 10},
        {"uiPopup.text == Hi", POPUP_TICK},  // a null reference waits instead of failing
        {"uiPopup == Hi timeout 1", POPUP_TICK},
    };
    for (const Case& c : cases) {
        int frames = -1;
        EXPECT_EQ(RunFresh(std::string("until ") + c.condition + "\n", &frames), "") << c.condition;
        EXPECT_EQ(exitCode, 0) << c.condition;
        EXPECT_EQ(frames, c.frames) << c.condition;
    }
}

TEST_F(ConsoleTest, UntilTimesOutAfterItsRealTime) {
    // ticks never becomes -1, so the full half second passes: 30 frames.
    EXPECT_EQ(Run("until GameManager.ticks == -1 timeout 0.5\necho next\n"), "error: timeout\nnext\n");
    EXPECT_EQ(host.frames, 30);
    EXPECT_EQ(exitCode, 1);

    int frames = -1;
    // 0.1 s is 6 frames, well before the popup exists on frame 20. The null reference has to end
    // as a timeout, not as an error about the path.
    EXPECT_EQ(RunFresh("until uiPopup.text == Hi timeout 0.1\n", &frames), "error: timeout\n");
    EXPECT_EQ(frames, 6);
}

TEST_F(ConsoleTest, UntilWithoutTimeoutWaitsSixtySecondsOfRealTime) {
    // SHOP is not a name of Screen, yet the command waits its full default time instead of
    // refusing it.
    EXPECT_EQ(Run("until state SHOP\n"), "error: timeout\n");
    EXPECT_EQ(host.frames, 3600);
}

TEST_F(ConsoleTest, QuitStopsReadingAndTheRunQuitsOnce) {
    EXPECT_EQ(Run("echo a\nquit\necho b\n"), "a\n");
    // Exactly one: the quit command and the end of the run must not both quit the host.
    EXPECT_EQ(host.quits, 1);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ConsoleTest, EndOfScriptQuitsAsTheApplicationQuits) {
    EXPECT_EQ(Run("set GameManager.Stored 5\n"), "");
    EXPECT_EQ(host.quits, 1);
    // The quit flushed the store.
    engine::PreferenceStore disk(folder.Path());
    EXPECT_EQ(disk.GetInt("Stored"), 5);
}

TEST_F(ConsoleTest, WhenTheGameQuitsByItselfTheScriptEnds) {
    host.quitOnFrame = 3;
    EXPECT_EQ(Run("frames 10\necho b\n"), "");
    EXPECT_EQ(host.frames, 3);
    // The console notices Quitting() and stops there; it must not call Quit on a host that has
    // already quit.
    EXPECT_EQ(host.quits, 0);
}

TEST_F(ConsoleTest, ClockRestartAndCrashReachTheHost) {
    using namespace std::chrono_literals;
    EXPECT_EQ(Run("frames 2\nclock +90\nclock -1.5\nclock set 2026-03-01T12:00:00Z\nrestart\nexpect Time.frameCount 0\n"
                  "crash\n"),
              "ok\n");
    EXPECT_EQ(exitCode, 0);
    // Shifts are given in seconds with fractions and arrive in milliseconds, so -1.5 becomes
    // -1500.
    EXPECT_EQ(host.shifts, (std::vector<std::chrono::milliseconds>{90000ms, -1500ms}));
    ASSERT_EQ(host.clockSets.size(), 1u);
    EXPECT_EQ(host.clockSets[0],
              engine::Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1).time_since_epoch() + 12h));
    // The `ok` above comes from the new world's frame count of 0, although the host had run 2
    // frames before.
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(host.crashes, 1);
}

TEST_F(ConsoleTest, PrefsShowsTheStoreAsStoredOnDisk) {
    std::ostringstream out;
    app::Console console(host, out);
    // Execute is used instead of Run, because the end of a run quits the host and would flush the
    // store too early.
    console.Execute("set GameManager.Stored 5");
    console.Execute("prefs");
    EXPECT_EQ(out.str(), "");                               // written in memory only
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));  // reading wrote nothing

    console.Execute("restart");  // the quit flush stores it
    console.Execute("prefs");
    // Note comes first although the setter wrote Stored before it, so the listing does not follow
    // the order of writing.
    EXPECT_EQ(out.str(), "Note=n5\nStored=5\n");
    EXPECT_EQ(console.ExitCode(), 0);
}

TEST_F(ConsoleTest, LogPrintsLinesSinceTheLastLog) {
    engine::Log::Info("one");
    engine::Log::Error("two\nlines");
    // The newline inside the second message is printed as \n, which keeps one entry to one line.
    // The second `log` has nothing left to print.
    EXPECT_EQ(Run("log\nlog\n"), "info one\nerror two\\nlines\n");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ConsoleTest, AnOverlongLineIsAnErrorAndEndsTheScript) {
    // "echo " takes 5 bytes, so this line is exactly MAX_LINE_BYTES long and still runs. The next
    // one is 5 bytes over the limit; it is refused and `echo after` is never read.
    std::string longest = "echo " + std::string(app::Console::MAX_LINE_BYTES - 5, 'x');
    EXPECT_EQ(Run(longest + "\necho " + std::string(app::Console::MAX_LINE_BYTES, 'y') + "\necho after\n"),
              longest.substr(5) + "\nerror: line longer than 65536 bytes; the script ends here\n");
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(host.Quitting());
}

// Zero bytes without end, as /dev/zero gives them; counts what was read.
class EndlessZeros final : public std::streambuf {
public:
    static constexpr size_t GIVE_UP = 64 * 1024 * 1024;  // a reader past this would never have stopped
    size_t taken = 0;

protected:
    // With no get area set, reads go through these two functions. underflow only peeks, so the
    // count rises in uflow, where a byte is really consumed.
    int_type underflow() override { return taken < GIVE_UP ? 0 : traits_type::eof(); }
    int_type uflow() override { return taken < GIVE_UP ? (taken++, 0) : traits_type::eof(); }
};

TEST_F(ConsoleTest, AStreamWithoutNewlinesEndsAtTheLineLimit) {
    EndlessZeros zeros;
    std::istream in(&zeros);
    std::ostringstream out;
    app::Console console(host, out);
    EXPECT_EQ(console.Run(in), 1);
    EXPECT_EQ(out.str(), "error: line longer than 65536 bytes; the script ends here\n");
    // One byte past the limit may be read, as it takes that byte to know the line is too long.
    EXPECT_LE(zeros.taken, app::Console::MAX_LINE_BYTES + 1) << "read on past the limit";
}

// Gives its text, then fails as a file buffer does when read(2) fails.
class FailingAfter final : public std::streambuf {
public:
    // The text must not be empty, because underflow returns its first character.
    explicit FailingAfter(std::string text) : text(std::move(text)) {}

protected:
    int_type underflow() override {
        // The second call comes once the whole text is consumed. An istream catches this exception
        // and sets its bad bit, which is how the failure reaches the console.
        if (given) throw std::ios_base::failure("basic_filebuf::underflow error reading the file");
        given = true;
        setg(text.data(), text.data(), text.data() + text.size());
        return traits_type::to_int_type(text[0]);
    }

private:
    std::string text;
    bool given = false;
};

TEST_F(ConsoleTest, AReadErrorIsAnErrorLineAndEndsTheScriptWithOne) {
    FailingAfter failing("echo before\nframes 1\n");
    std::istream in(&failing);
    std::ostringstream out;
    app::Console console(host, out);
    EXPECT_EQ(console.Run(in), 1);
    // Both complete lines run before the failure. The error line and exit code 1 set it apart from
    // a normal end of input, which would give 0.
    EXPECT_EQ(out.str(), "before\nerror: reading the script failed; it ends here\n");
    EXPECT_TRUE(host.Quitting());
}

TEST(ConsoleScriptFileTest, AFileThatFailsToReadIsAnErrorLineAndExitOneNotAnAbort) {
    PrefsTestFolder data;
    // /proc/self/mem opens, then reading its offset 0 fails with EIO.
    const std::string command = std::string("'") + OUTPOST_BINARY +
                                "' --headless --seed 1 --clock 2026-03-01T12:00:00Z" + " --data-dir '" +
                                data.Path().string() + "' --script /proc/self/mem 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until the program closes its output; pclose alone would not collect the text.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code. An uncaught exception would abort the
    // program by signal, and this check reports that apart from a wrong code.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "error: reading the script failed; it ends here\n");
}

// A stream whose text only counts once it has been flushed, as a pipe reader sees it.
class FlushedText final : public std::streambuf {
public:
    std::string flushed;

protected:
    // Without a put area each written character arrives here and stays pending until sync moves it
    // to `flushed`.
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) pending += traits_type::to_char_type(ch);
        return ch;
    }
    int sync() override {
        flushed += pending;
        pending.clear();
        return 0;
    }

private:
    std::string pending;
};

TEST_F(ConsoleTest, OutputIsFlushedAfterEachCommand) {
    FlushedText text;
    std::ostream out(&text);
    std::vector<std::string> seenDuringFrames;
    // Captures locals of this test while host belongs to the fixture, so no frame may run after
    // the body ends.
    host.onFrame = [&] { seenDuringFrames.push_back(text.flushed); };
    std::istringstream in("echo a\nframes 1\nexpect GameManager.ticks 9\nframes 1\n");
    app::Console console(host, out);
    console.Run(in);
    // Each snapshot is taken inside a frame, so it holds only what earlier commands had flushed by
    // then. Output flushed just once at the end would leave both entries empty.
    EXPECT_EQ(seenDuringFrames, (std::vector<std::string>{"a\n", "a\nFAIL GameManager.ticks: got 1, want 9\n"}));
}

}  // namespace
