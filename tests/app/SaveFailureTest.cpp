// The game on a data folder it cannot use as it should: one that refuses saves, and
// one another copy of the game already plays on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameSession.h"
#include "engine/PrefsTestFolder.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/SaveNotice.h"

namespace {

namespace fs = std::filesystem;

// Exit code and captured text of one run. The code stays -1 when the command could not be started
// or did not exit normally, so it never looks like a real exit code of 0 or 3.
struct GameRun {
    int code = -1;
    std::string output;
};

// Runs the real game headless on `dataDir` with `args`; `streams` picks what is read.
GameRun RunBinary(const fs::path& dataDir, const std::string& args, const std::string& streams) {
    // The shell parses this line, so the binary and the folder are in single quotes to keep spaces
    // intact, while args and streams go in as they are and may hold options and redirections. The
    // fixed seed and clock give each run the same starting conditions.
    const std::string command = std::string("'") + OUTPOST_BINARY +
                                "' --headless --seed 1 --clock 2026-03-01T12:00:00Z" + " --data-dir '" +
                                dataDir.string() + "' " + args + " " + streams;
    GameRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the output before the pipe is closed, so the game is not cut off while
    // still writing. Appending by count keeps exactly the bytes read, as the buffer has no
    // terminator.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
    // Waits for the command to finish and gives a wait status, which has to be unpacked before it
    // can be compared with an exit code.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The same with a two-line script.
GameRun RunGame(const fs::path& dataDir, const fs::path& script, const std::string& streams) {
    // Waiting for the menu makes the run go through startup before it quits. Callers keep the
    // script beside the data folder, not in it, so it does not disturb what they check there.
    WriteTextFile(script, "until state MENU\nquit\n");
    return RunBinary(dataDir, "--script '" + script.string() + "'", streams);
}

// Counts newline characters, so "a\nb" is one line and an unfinished last line adds nothing.
int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(DataFolderLockTest, ASecondCopyOnTheFolderSaysSoInOneLineAndExitsWithThree) {
    PrefsTestFolder folder;
    const fs::path data = folder.Path() / "data";
    {
        engine::DataFolderLock first(data);
        ASSERT_TRUE(first.Held()) << first.Error();
        // Even within the same process a second holder is refused, and it can tell that the lock
        // is in use elsewhere from other failures.
        engine::DataFolderLock second(data);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.HeldElsewhere());

        // The order of the redirections matters: standard error is sent to the pipe first, then
        // standard output is dropped. Swapped round, both would be dropped and there would be
        // nothing to check.
        const GameRun refused = RunGame(data, folder.Path() / "s.o16", "2>&1 >/dev/null");
        EXPECT_EQ(refused.code, 3);
        EXPECT_EQ(Lines(refused.output), 1) << refused.output;
        EXPECT_NE(refused.output.find("another copy of the game"), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find(data.string()), std::string::npos) << refused.output;
        EXPECT_FALSE(fs::exists(data / "prefs.json")) << "the second copy wrote nothing";
    }
    // Released with its holder (a killed process releases it too).
    const GameRun alone = RunGame(data, folder.Path() / "s.o16", "2>&1 >/dev/null");
    // The block above has ended and released the lock, so the same command now runs to the end and
    // leaves a save.
    EXPECT_EQ(alone.code, 0) << alone.output;
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

// Whatever is left at the lock's name, the lock is taken on a regular file in the
// folder, so it still keeps a second copy off; a link's target is never touched.
TEST(DataFolderLockTest, ALeftoverAtTheLocksNameIsMovedAsideAndTheLockStillHolds) {
    struct Case {
        const char* what;
        // Puts the leftover at the lock's path. The second path lies outside the data folder and
        // serves as the target for the links.
        std::function<void(const fs::path& lock, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        {"a FIFO", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
        {"a dangling link", [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); }},
        {"a link to a file outside",
         [](const fs::path& lock, const fs::path& outside) {
             // The content is compared at the end, which shows that the target was neither emptied
             // nor written through the link.
             WriteTextFile(outside, "not the game's");
             fs::create_symlink(outside, lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsTestFolder folder;
        const fs::path data = folder.Path() / "data";
        const fs::path lock = data / engine::DataFolderLock::FILE_NAME;
        const fs::path outside = folder.Path() / "outside";
        // Must come before planting, since each leftover is created inside this folder.
        fs::create_directory(data);
        c.plant(lock, outside);
        // This follows links and is taken before the lock, so it is true only for the link to a
        // real file. For the dangling link it is false, and must still be false afterwards.
        const bool outsideExisted = fs::exists(outside);
        {
            engine::DataFolderLock first(data);
            ASSERT_TRUE(first.Held()) << first.Error();
            // Looks at the entry itself without following links; otherwise a link to a regular
            // file would pass as one.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
            // The leftover is kept under this name. Asking for the entry's own status matters for
            // the dangling link, which a plain exists call would report as missing.
            EXPECT_TRUE(fs::exists(fs::symlink_status(data / "outpost16.lock.aside")));
            const GameRun second = RunGame(data, folder.Path() / "s.o16", "2>&1 >/dev/null");
            EXPECT_EQ(second.code, 3) << second.output;
            EXPECT_NE(second.output.find("another copy of the game"), std::string::npos) << second.output;
        }
        EXPECT_EQ(fs::exists(outside), outsideExisted) << "the link's target was made";
        if (outsideExisted) {
            EXPECT_EQ(ReadTextFile(outside), "not the game's");
        }
    }
}

// Both cases must end alike: exit code 3, a single line giving the reason, and no save written.
TEST(DataFolderLockTest, ALockThatCannotBeTakenRefusesToStartInsteadOfPlayingUnlocked) {
    struct Case {
        const char* what;
        bool needsUser;  // root opens any file
        std::function<void(const fs::path& lock)> plant;
        std::string says;
    };
    const Case cases[] = {
        {"a folder that cannot go aside", false,
         [](const fs::path& lock) {
             fs::create_directory(lock);
             // The name the leftover would move to is taken by a folder that is itself not empty,
             // so a rename cannot replace it and the move has to fail.
             fs::create_directories(fs::path(lock.string() + ".aside") / "full");
         },
         "cannot move the leftover"},
        {"a lock file the player cannot open", true,
         [](const fs::path& lock) {
             WriteTextFile(lock, "");
             // With no permissions left, an ordinary user cannot open the file, although it exists
             // and nobody holds the lock.
             fs::permissions(lock, fs::perms::none);
         },
         "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips just this case when running as root, for whom the permissions would not block the
        // open; the other case still runs.
        if (c.needsUser && ::geteuid() == 0) continue;
        PrefsTestFolder folder;
        const fs::path data = folder.Path() / "data";
        fs::create_directory(data);
        c.plant(data / engine::DataFolderLock::FILE_NAME);
        const GameRun refused = RunGame(data, folder.Path() / "s.o16", "2>&1 >/dev/null");
        EXPECT_EQ(refused.code, 3);
        EXPECT_EQ(Lines(refused.output), 1) << refused.output;
        EXPECT_NE(refused.output.find(c.says), std::string::npos) << refused.output;
        EXPECT_FALSE(fs::exists(data / "prefs.json")) << "it played without the lock";
    }
}

TEST(DataFolderLockTest, TheBotOnAGivenDataFolderTakesTheLockToo) {
    PrefsTestFolder folder;
    const fs::path data = folder.Path() / "data";
    engine::DataFolderLock first(data);
    ASSERT_TRUE(first.Held()) << first.Error();
    // Calls the binary directly because autoplay takes the place of the script. The lock held by
    // this test must stop it just as it stops a normal run.
    const GameRun refused = RunBinary(data, "--autoplay 1", "2>&1 >/dev/null");
    EXPECT_EQ(refused.code, 3) << refused.output;
    EXPECT_NE(refused.output.find("another copy of the game"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(data / "prefs.json")) << "the bot played on the folder in use";
}

TEST(SaveFailureTest, HeadlessSaysOnStandardErrorThatItCannotSaveAndWhere) {
    PrefsTestFolder folder;
    const fs::path data = folder.Path() / "data";
    // A regular file occupies the folder's path, so neither the folder nor anything in it can be
    // created.
    WriteTextFile(data, "a file where the data folder should be");
    const GameRun run = RunGame(data, folder.Path() / "s.o16", "2>&1 >/dev/null");
    // Failing to save does not end the game: the script still reaches the menu and quits with 0,
    // unlike the refusals with code 3 above.
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("outpost16: cannot save to " + data.string()), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1) << "said once, not at every save: " << run.output;
}

// The window runs the same session: the game's own banner says it cannot save, and where,
// and goes once a save gets through again.
TEST(SaveFailureTest, TheBannerShowsWhileSavingFailsAndGoesWhenASaveGetsThrough) {
    PrefsTestFolder folder;
    const fs::path data = folder.Path() / "data";
    WriteTextFile(data, "a file where the data folder should be");
    app::SessionOptions options;
    options.dataDir = data;
    app::GameSession session(options);
    session.Start();
    // Runs frames until startup is done, with 600 as a limit so that a stuck start fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !session.StartupFinished(); i++) session.Frame();
    ASSERT_TRUE(session.StartupFinished());
    engine::World& world = session.GetWorld();
    // Keeps this world current for the direct calls on game objects further down, which are made
    // outside the session's own frames.
    engine::World::Scope scope(world);
    auto* notice = world.FindObjectOfType<game::SaveNotice>(true);
    ASSERT_NE(notice, nullptr) << "placed by the scene";
    auto banner = notice->banner.Lock();
    // The notice holds its banner by a reference that may have expired, so the result is checked
    // before use.
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    // The expected text is built from the same folder path, so the banner must name the place that
    // cannot be written.
    EXPECT_EQ(notice->message.Lock()->text, game::SaveNotice::Text(data.string()));

    // Frees the path, so that the next save can create the folder there.
    fs::remove(data);
    auto* gm = world.FindObjectOfType<game::GameManager>(true);
    ASSERT_NE(gm, nullptr);
    // Adding one makes sure the amount really changes, whatever it was, so there is something new
    // to save.
    gm->SetMoney(gm->Money() + 1);  // the next save
    session.Frame();
    // One frame after the change is enough: the banner is gone and the save file exists.
    EXPECT_FALSE(banner->ActiveInHierarchy());
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

}  // namespace

namespace {

// The page's copy into the browser's storage fails while the folder itself saves: the
// banner speaks of the browser, from the first failed copy until one lands.
TEST(SaveFailureTest, AFailedCopyIntoTheBrowsersStorageShowsTheBannerInThePagesWords) {
    PrefsTestFolder folder;
    app::SessionOptions options;
    options.dataDir = folder.Path() / "data";
    app::GameSession session(options);
    session.Start();
    for (int i = 0; i < 60 * 60 && !session.StartupFinished(); i++) session.Frame();
    engine::World& world = session.GetWorld();
    auto* notice = world.FindObjectOfType<game::SaveNotice>(true);
    ASSERT_NE(notice, nullptr);
    auto banner = notice->banner.Lock();
    session.Frame();
    EXPECT_FALSE(banner->ActiveInHierarchy());
    world.Prefs().NoteCopyResult("QuotaExceededError");
    session.Frame();
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_EQ(notice->message.Lock()->text, game::SaveNotice::BROWSER_TEXT);
    world.Prefs().NoteCopyResult("");
    session.Frame();
    EXPECT_FALSE(banner->ActiveInHierarchy());
}

}  // namespace
