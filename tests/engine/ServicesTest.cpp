#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalServices.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/ServiceConfig.h"

namespace engine {
namespace {
using Lines = std::vector<std::string>;
using OUTCOME = RewardedVideoProvider::OUTCOME;

// Taking the lines also removes them, so a test that checks several things keeps the returned text
// in a variable. Tests drop the result of an earlier Log::TakeSince() to keep old messages out of
// this one.
std::string LogText() {
    std::string text;
    for (const LogLine& line : Log::TakeSince()) text += line.text + "\n";
    return text;
}

// A file that does not exist gives an empty list, because the stream fails to open and the loop
// never runs. A last piece without a line break still counts as a line, which the torn-line test
// relies on.
Lines FileLines(const std::filesystem::path& path) {
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- recorders ----

class CountingAudio final : public AudioOutput {
public:
    // Volume and repeat flags are dropped here and in the methods below, and a loop is noted by
    // its name rather than its clip. The recorded text therefore proves which calls were passed on
    // and in what order, but not their levels.
    void PlayEffect(const std::string& clip, float) override { calls.push_back("effect " + clip); }
    void PlayMusic(const std::string& clip, bool, float) override { calls.push_back("music " + clip); }
    void StopMusic() override { calls.push_back("stop music"); }
    void StartLoop(const std::string& name, const std::string&, float) override { calls.push_back("loop " + name); }
    void StopLoop(const std::string& name) override { calls.push_back("stop " + name); }
    Lines calls;
};

TEST(RecordingAudioTest, RecordsEffectsAndLoopsInOrderAndOnlyRealStops) {
    RecordingAudio audio;
    audio.StopMusic();  // nothing plays yet: no sound, no line
    audio.PlayEffect("Audio/SFX/Accept", 1);
    audio.PlayMusic("Audio/BGM/BGM", true, 1);
    audio.PlayEffect("Audio/SFX/Tank Shot", 1);
    audio.StartLoop("flame", "Audio/SFX/Flamethrower", 1);
    audio.StopLoop("flame");
    audio.StopLoop("flame");
    audio.StopMusic();
    // Eight calls leave six lines: the first StopMusic and the second StopLoop had nothing to
    // stop. An effect is named by the last part of its path, a loop by its name in capitals.
    EXPECT_EQ(audio.TakeLines(),
              (Lines{"Accept", "MUSIC START", "Tank Shot", "FLAME START", "FLAME STOP", "MUSIC STOP"}));
    EXPECT_TRUE(audio.TakeLines().empty()) << "each line is read once";
}

TEST(RecordingAudioTest, NamesEffectsThroughTheNamerAndPassesCallsOn) {
    // The test keeps its own pointer to the inner output so that it can read the calls after the
    // recorder has passed them on.
    auto speakers = std::make_shared<CountingAudio>();
    RecordingAudio audio(speakers);
    audio.PlayEffect("Audio/SFX/Decline", 1);
    audio.StartLoop("flame", "Audio/SFX/Flamethrower", 1);
    audio.StopLoop("flame");
    // The namer is given only when the lines are taken, after the sounds were played, so the
    // recorder has to keep the full clip path until then. Loop lines do not go through it: the
    // flame lines come out without brackets.
    EXPECT_EQ(audio.TakeLines([](const std::string& path) { return "<" + path + ">"; }),
              (Lines{"<Audio/SFX/Decline>", "FLAME START", "FLAME STOP"}));
    EXPECT_EQ(speakers->calls, (Lines{"effect Audio/SFX/Decline", "loop flame", "stop flame"}));
}

TEST(RecordingHapticsTest, RecordsTapsOnlyWhileSwitchedOn) {
    RecordingHaptics haptics;
    haptics.Vibrate(25);
    haptics.enabled = false;
    // A tap made while switched off is dropped, not saved up: switching on again later must not
    // bring out a second "tap 25".
    haptics.Vibrate(25);
    haptics.enabled = true;
    // A length of zero is no tap, so it leaves no line even though haptics are on.
    haptics.Vibrate(0);
    haptics.Vibrate(40);
    EXPECT_EQ(haptics.TakeLines(), (Lines{"tap 25", "tap 40"}));
    EXPECT_TRUE(haptics.TakeLines().empty());
}

// ---- local rewarded video ----

class RewardedVideoTest : public ::testing::Test {
protected:
    // Starts a show and records each report with the frame it arrived on.
    void Show() {
        // The frame is read when the report arrives, not when the show starts, so a report that
        // comes too early or too late shows up in the comparison.
        video.Show([this](OUTCOME o) { reports.push_back({o, frame}); });
    }
    // Advances one frame and delivers what is due.
    void NextFrame() {
        // The counter must rise before Poll, because a report becomes due by comparison with the
        // current frame.
        frame++;
        video.Poll();
    }
    struct Report {
        OUTCOME outcome;
        long long frame;
        // Lets whole vectors of reports be compared, which checks the outcome, the frame and the
        // number of reports at once.
        bool operator==(const Report&) const = default;
    };
    long long frame = 1;
    // The provider reads its clock through this lambda, so for it no time passes until a test
    // raises the counter.
    LocalRewardedVideo video{[this] { return frame; }};
    std::vector<Report> reports;
};

TEST_F(RewardedVideoTest, ReadinessFollowsTheMode) {
    struct Case {
        LocalRewardedVideo::MODE mode;
        bool ready;
    };
    // A failing provider still claims a video, or the game would never try to show one.
    for (Case c : {Case{LocalRewardedVideo::MODE::READY, true}, Case{LocalRewardedVideo::MODE::NOT_READY, false},
                   Case{LocalRewardedVideo::MODE::FAIL, true}}) {
        video.SetMode(c.mode);
        EXPECT_EQ(video.IsReady(), c.ready) << static_cast<int>(c.mode);
    }
}

TEST_F(RewardedVideoTest, EndingAVideoReportsOnTheNextFrameOnly) {
    struct Case {
        OUTCOME ending;
    };
    for (Case c : {Case{OUTCOME::REWARDED}, Case{OUTCOME::CLOSED}}) {
        // Both rounds use the same provider, so the second one also proves that a new video can
        // start after the previous one was reported.
        reports.clear();
        Show();
        NextFrame();
        NextFrame();
        EXPECT_TRUE(video.OnShow()) << "a video stays on show until it is ended";
        EXPECT_TRUE(reports.empty());
        ASSERT_TRUE(video.Finish(c.ending));
        EXPECT_TRUE(reports.empty()) << "not inside Finish";
        // Polls again without raising the counter: delivery depends on the frame having changed,
        // not on Poll having been called.
        video.Poll();
        EXPECT_TRUE(reports.empty()) << "not on the frame it ended";
        long long endedOn = frame;
        NextFrame();
        // In the first round the show starts on frame 1, two steps lead to frame 3 where the video
        // ends, and the report is due on frame 4.
        EXPECT_EQ(reports, (std::vector<Report>{{c.ending, endedOn + 1}}));
        NextFrame();
        EXPECT_EQ(reports.size(), 1u) << "one report per video";
        EXPECT_FALSE(video.OnShow());
    }
}

TEST_F(RewardedVideoTest, ShowsThatCannotPlayFailOnALaterFrame) {
    struct Case {
        const char* what;
        LocalRewardedVideo::MODE mode;
        bool alreadyShowing;
    };
    for (Case c : {Case{"failing provider", LocalRewardedVideo::MODE::FAIL, false},
                   Case{"no video", LocalRewardedVideo::MODE::NOT_READY, false},
                   Case{"second show", LocalRewardedVideo::MODE::READY, true}}) {
        // Each case gets its own provider, so the video left on show by the last case cannot
        // disturb another. The frame counter is still the fixture's and keeps rising from case to
        // case.
        LocalRewardedVideo fresh([this] { return frame; });
        reports.clear();
        // Runs before SetMode, so it depends on a new provider being ready to play. Its empty
        // callback keeps the first video's reports out of the list.
        if (c.alreadyShowing) fresh.Show([](OUTCOME) {});
        fresh.SetMode(c.mode);
        fresh.Show([this](OUTCOME o) { reports.push_back({o, frame}); });
        fresh.Poll();
        EXPECT_TRUE(reports.empty()) << c.what << ": not on the frame of the show";
        frame++;
        fresh.Poll();
        // Comparing the whole list also rules out a second report. The first case shows on frame 1
        // and fails on frame 2.
        EXPECT_EQ(reports, (std::vector<Report>{{OUTCOME::FAILED, frame}})) << c.what;
        EXPECT_EQ(fresh.OnShow(), c.alreadyShowing) << c.what << ": the first video stays on show";
    }
}

TEST_F(RewardedVideoTest, FinishWithoutAVideoOnShowIsRefused) {
    EXPECT_FALSE(video.Finish(OUTCOME::REWARDED));
    Show();
    // The refusal must leave the video on show, or the CLOSED that follows would be refused as
    // well.
    EXPECT_FALSE(video.Finish(OUTCOME::FAILED)) << "only the viewer ends a video";
    EXPECT_TRUE(video.Finish(OUTCOME::CLOSED));
    // No Poll has run since the video was closed, so the outcome is fixed at the first accepted
    // Finish and cannot be changed while its report is waiting.
    EXPECT_FALSE(video.Finish(OUTCOME::REWARDED));
}

TEST_F(RewardedVideoTest, InitKeepsOnlyAMaskedKey) {
    video.Init("o16local4f8a2c9e7b13");
    EXPECT_TRUE(video.Initialized());
    // The number of stars is fixed and says nothing about the length of the key.
    EXPECT_EQ(video.MaskedKey(), "o1****");
}

// ---- event log ----

class EventLogTest : public ::testing::Test {
protected:
    // 2026-03-01, 12:00:00.250 UTC.
    static Instant At() {
        using namespace std::chrono;
        // A constant moment makes the time field predictable to the millisecond, so a whole JSON
        // line can be compared as text.
        return Instant{sys_days{year{2026} / 3 / 1}} + hours{12} + milliseconds{250};
    }
    std::filesystem::path File() const { return folder.Path() / EventLog::FILE_NAME; }
    // Must stay above the log, which takes its path while being built. Members are destroyed in
    // reverse order, so the folder also outlives the log.
    PrefsTestFolder folder;
    EventLog log{folder.Path(), [] { return At(); }};
};

TEST_F(EventLogTest, WritesEachEventAsAFlushedJsonLine) {
    log.Send({"analytics", "level_start", {{"level", "3"}}});
    // Read while the log is still open: each line must already be on disk.
    EXPECT_EQ(FileLines(File()),
              (Lines{R"({"time":"2026-03-01T12:00:00.250Z","service":"analytics","name":"level_start",)"
                     R"("params":{"level":"3"}})"}));
    log.Send({"attribution", "RV_SHOW", {{"token", "rv5h0w"}}});
    log.Send({"analytics", "horde_end", {{"kills", "12"}, {"horde_playcount", "4"}}});
    EXPECT_EQ(FileLines(File()).size(), 3u);
    // The short form differs by service: analytics lists key=value pairs, while attribution shows
    // the bare token value. Parameters keep the order they were sent in; sorting would put
    // horde_playcount before kills.
    EXPECT_EQ(log.TakeLines(), (Lines{"analytics level_start level=3", "attribution RV_SHOW rv5h0w",
                                      "analytics horde_end kills=12 horde_playcount=4"}));
    EXPECT_TRUE(log.TakeLines().empty());
}

TEST_F(EventLogTest, TheSecondServiceHoldsItsEventsUntilFlushed) {
    log.Send({"second", "level_finish", {{"level", "2"}, {"result", "win"}}});
    log.Send({"analytics", "level_end", {{"level", "2"}}});
    // The analytics event overtakes the one sent before it, because holding back applies to the
    // service named "second" alone. Neither the lines nor the file may show the held event before
    // Flush.
    EXPECT_EQ(log.TakeLines(), (Lines{"analytics level_end level=2"}));
    EXPECT_EQ(FileLines(File()).size(), 1u);
    log.Flush();
    EXPECT_EQ(log.TakeLines(), (Lines{"second level_finish level=2 result=win"}));
    EXPECT_EQ(FileLines(File()).size(), 2u);
    EXPECT_EQ(log.Buffered(), 0u);
}

TEST_F(EventLogTest, BufferedEventsDieWithTheProcess) {
    {
        // A second log on the fixture's folder, destroyed at the end of the block without a Flush.
        // The file must not exist afterwards, so neither building a log nor destroying one may
        // create it.
        EventLog crashing(folder.Path(), [] { return At(); });
        crashing.Send({"second", "level_start", {{"level", "1"}}});
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(EventLogTest, HostileTextNeitherThrowsNorBreaksLines) {
    // The bytes ff and fe never occur in valid UTF-8, so a strict JSON writer would throw on them.
    // The line break tests the other danger, one event being split over two lines.
    log.Send({"analytics", "unit_unlock", {{"unit_name", "bad\xff\xfe utf8\nsecond line"}}});
    Lines file = FileLines(File());
    ASSERT_EQ(file.size(), 1u);
    EXPECT_NE(file[0].find("\\n"), std::string::npos) << "the break is escaped inside the JSON line";
    // The in-memory line is not JSON: it keeps the odd bytes as they came and turns the line break
    // into a space, so one event stays one line.
    EXPECT_EQ(log.TakeLines(), (Lines{"analytics unit_unlock unit_name=bad\xff\xfe utf8 second line"}));
}

TEST_F(EventLogTest, AFolderThatCannotBeWrittenKeepsEventsInMemory) {
    Log::TakeSince();
    // An ordinary file stands where the folder should be, so opening anything below it fails
    // whatever the user's rights are.
    WriteTextFile(folder.Path() / "not-a-folder", "x");
    EventLog blocked(folder.Path() / "not-a-folder", [] { return At(); });
    blocked.Send({"analytics", "horde_start", {}});
    blocked.Send({"analytics", "horde_start", {}});
    EXPECT_EQ(blocked.TakeLines(), (Lines{"analytics horde_start", "analytics horde_start"}));
    std::string logText = LogText();
    EXPECT_NE(logText.find("events: cannot open"), std::string::npos) << logText;
    // The second search starts one character after the first hit, so finding nothing means that
    // two failed sends gave one message.
    EXPECT_EQ(logText.find("cannot open", logText.find("cannot open") + 1), std::string::npos) << "reported once";
}

TEST_F(EventLogTest, AFifoAtTheNameIsRefusedWithoutHanging) {
    Log::TakeSince();
    PrefsTestFolder dir;
    // Opening a FIFO for writing normally waits until some reader opens it, and this test has no
    // reader.
    ASSERT_EQ(::mkfifo((dir.Path() / EventLog::FILE_NAME).c_str(), 0644), 0);
    EventLog fifo(dir.Path(), [] { return At(); });
    fifo.Send({"analytics", "level_start", {}});  // hung for good before
    EXPECT_EQ(fifo.TakeLines(), (Lines{"analytics level_start"}));
    EXPECT_NE(LogText().find("events: cannot open"), std::string::npos);
}

// A link at the name, dangling or not, must not carry the events out of the data folder.
TEST_F(EventLogTest, ALinkAtTheNameIsRefusedAndItsTargetNeitherWrittenNorMade) {
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file outside");
        Log::TakeSince();
        // The link sits in one folder and its target in another, so a write that followed the link
        // would show up outside the data folder.
        PrefsTestFolder dir, outside;
        const std::filesystem::path target = outside.Path() / "target";
        if (!dangling) WriteTextFile(target, "not the game's\n");
        std::filesystem::create_symlink(target, dir.Path() / EventLog::FILE_NAME);
        EventLog linked(dir.Path(), [] { return At(); });
        linked.Send({"analytics", "level_start", {}});
        EXPECT_EQ(linked.TakeLines(), (Lines{"analytics level_start"})) << "kept in memory";
        // A dangling link must stay dangling: opening it for writing in the usual way would create
        // the target.
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(ReadTextFile(target), "not the game's\n");
        }
        EXPECT_NE(LogText().find("events: cannot open"), std::string::npos);
    }
}

TEST_F(EventLogTest, ATornLastLineIsEndedBeforeTheNextEvent) {
    // The log was already built by the fixture, so it has to look at the end of the file when it
    // first writes, not when it is constructed.
    WriteTextFile(File(), "{\"time\":\"2026-03-01T11:59:59.000Z\",\"serv");  // a full disk cut it here
    log.Send({"analytics", "level_start", {{"level", "1"}}});
    log.Send({"analytics", "level_end", {{"level", "1"}}});
    const Lines lines = FileLines(File());
    // The torn piece and two events make three lines. An extra break before the second event would
    // make four.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"time\":\"2026-03-01T11:59:59.000Z\",\"serv");
    EXPECT_EQ(lines[1].rfind("{\"time\"", 0), 0u) << "the event starts a line of its own: " << lines[1];
    EXPECT_NE(lines[2].find("level_end"), std::string::npos);
}

TEST_F(EventLogTest, TheFileRotatesAtItsLimitKeepingOneOldFile) {
    const std::string big(1000, 'x');
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; i++) {  // about 3 MiB of events
        log.Send({"analytics", "button_click", {{"button_name", big}}});
        // Measured after each send, so a file that passes the limit for a moment before rotating
        // is caught too.
        largest = std::max(largest, std::filesystem::file_size(File()));
    }
    std::filesystem::path old = File();
    // += adds the suffix to the file name itself, while / would name an entry inside it.
    old += EventLog::OLD_SUFFIX;
    EXPECT_LE(largest, EventLog::MAX_FILE_BYTES);
    EXPECT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(old), EventLog::MAX_FILE_BYTES);
    // Each line is a little over 1000 bytes and well under 2000. If rotation waits until the next
    // line no longer fits, the old file ends less than two such texts below the limit; a smaller
    // one was rotated too soon.
    EXPECT_GT(std::filesystem::file_size(old), EventLog::MAX_FILE_BYTES - 2 * big.size());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2) << "the current file and one old one";
    for (const std::string& line : FileLines(File())) EXPECT_EQ(line.back(), '}') << "whole lines only";
}

// ---- configuration ----

constexpr const char* VALID_CONFIG = R"({
  "adAppKey": "topsecretappkey99",
  "attributionTokens": {"LEVEL_START": "abc123", "RV_SHOW": "zz9zz9"}
})";

TEST(ServiceConfigTest, ReadsTheAppKeyAndTokens) {
    Log::TakeSince();
    ServiceConfig config = ServiceConfig::Parse(VALID_CONFIG, "test");
    EXPECT_EQ(config.appKey, "topsecretappkey99");
    EXPECT_EQ(config.Token("LEVEL_START"), "abc123");
    EXPECT_EQ(config.Token("RV_SHOW"), "zz9zz9");
    EXPECT_EQ(config.Token("LEVEL_END"), "");
    // Read after the lookup of a token that is not listed, so that lookup must stay silent as well
    // as return empty text.
    EXPECT_EQ(LogText(), "");
}

TEST(ServiceConfigTest, BrokenFilesGiveAClearErrorAndSafeValuesWithoutLeakingSecrets) {
    struct Case {
        const char* what;
        std::string text;
        const char* appKey;
        size_t tokens;
        const char* error;
    };
    // A fault costs only the part it sits in, as long as the text parses: a numeric key still
    // leaves one token, and one bad token leaves its neighbour. Text cut short gives nothing, even
    // though its key was complete. Tokens of four and seven characters are refused while six pass.
    // The 5000 nested arrays are well-formed JSON, so the parser must get through them and the
    // complaint is about the key's type.
    const Case cases[] = {
        {"cut short", R"({"adAppKey": "topsecretappkey99", "attributionTokens": {"LEVEL_START": "abc1)", "", 0,
         "not valid JSON"},
        {"empty", "", "", 0, "not valid JSON"},
        {"an array", R"(["topsecretappkey99"])", "", 0, "top level is not an object"},
        {"key not text", R"({"adAppKey": 42, "attributionTokens": {"LEVEL_START": "abc123"}})", "", 1,
         "\"adAppKey\" is not a string"},
        {"no key", R"({"attributionTokens": {"LEVEL_START": "abc123"}})", "", 1, "no \"adAppKey\""},
        {"tokens not an object", R"({"adAppKey": "topsecretappkey99", "attributionTokens": ["abc123"]})",
         "topsecretappkey99", 0, "\"attributionTokens\" is not an object"},
        {"upper case token",
         R"({"adAppKey": "k", "attributionTokens": {"LEVEL_START": "ABC123", "RV_SHOW": "abc123"}})", "k", 1,
         "token of \"LEVEL_START\""},
        {"short token", R"({"adAppKey": "k", "attributionTokens": {"LEVEL_END": "ab12"}})", "k", 0,
         "token of \"LEVEL_END\""},
        {"long token", R"({"adAppKey": "k", "attributionTokens": {"LEVEL_END": "abc1234"}})", "k", 0, "token of"},
        {"token not text", R"({"adAppKey": "k", "attributionTokens": {"LEVEL_END": 123456}})", "k", 0, "token of"},
        {"nested deep", std::string(R"({"adAppKey": )") + std::string(5000, '[') + std::string(5000, ']') + "}", "", 0,
         "\"adAppKey\""},
    };
    for (const Case& c : cases) {
        Log::TakeSince();
        ServiceConfig config = ServiceConfig::Parse(c.text, "services.json");
        EXPECT_EQ(config.appKey, c.appKey) << c.what;
        EXPECT_EQ(config.attributionTokens.size(), c.tokens) << c.what;
        std::string logText = LogText();
        EXPECT_NE(logText.find(c.error), std::string::npos) << c.what << ": " << logText;
        // The message may name the field at fault but must not quote its value.
        EXPECT_EQ(logText.find("topsecret"), std::string::npos) << c.what << ": the key leaked: " << logText;
        EXPECT_EQ(logText.find("ABC123"), std::string::npos) << c.what << ": a token leaked: " << logText;
    }
}

TEST(ServiceConfigTest, TheDataFolderFileWinsOverTheDefault) {
    PrefsTestFolder folder;
    WriteTextFile(folder.Path() / ServiceConfig::FILE_NAME, VALID_CONFIG);
    ServiceConfig config = ServiceConfig::Load(folder.Path());
    EXPECT_EQ(config.source, folder.Path() / ServiceConfig::FILE_NAME);
    EXPECT_EQ(config.appKey, "topsecretappkey99");
    EXPECT_EQ(ServiceConfig::SearchPaths(folder.Path()).front(), folder.Path() / ServiceConfig::FILE_NAME);
}

TEST(ServiceConfigTest, WithoutAFileOfItsOwnTheShippedDefaultHasEveryToken) {
    PrefsTestFolder folder;
    Log::TakeSince();
    ServiceConfig config = ServiceConfig::Load(folder.Path());
    EXPECT_EQ(config.source.filename(), ServiceConfig::FILE_NAME);
    EXPECT_EQ(config.source.parent_path().filename(), "config");
    EXPECT_FALSE(config.appKey.empty());
    EXPECT_EQ(config.attributionTokens.size(), 10u);
    // Load looks in the data folder first and finds nothing there. That is normal and leaves no
    // message, unlike ReadFile on a path that does not exist.
    EXPECT_EQ(LogText(), "");
}

TEST(ServiceConfigTest, UnreadableFilesGiveEmptyValues) {
    PrefsTestFolder folder;
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* error;
    };
    // One byte over the limit, so the size alone decides the refusal.
    WriteTextFile(folder.Path() / "big.json", std::string(ServiceConfig::MAX_FILE_BYTES + 1, ' '));
    // On Linux a folder can be opened for reading and fails only at the read itself, so a
    // successful open proves too little.
    std::filesystem::create_directory(folder.Path() / "a-folder.json");
    for (const Case& c : {Case{"missing", folder.Path() / "none.json", "cannot be read"},
                          Case{"too big", folder.Path() / "big.json", "larger than"},
                          Case{"a folder", folder.Path() / "a-folder.json", "cannot be read"}}) {
        Log::TakeSince();
        ServiceConfig config = ServiceConfig::ReadFile(c.path);
        EXPECT_TRUE(config.appKey.empty() && config.attributionTokens.empty()) << c.what;
        std::string logText = LogText();
        EXPECT_NE(logText.find(c.error), std::string::npos) << c.what << ": " << logText;
    }
}

TEST(ServiceConfigTest, MaskingShowsAtMostTwoCharacters) {
    EXPECT_EQ(ServiceConfig::Masked("topsecretappkey99"), "to****");
    // Two characters would be a large share of a short key, so none are shown. An empty key gives
    // the same mask and cannot be told apart.
    EXPECT_EQ(ServiceConfig::Masked("short"), "****");
    EXPECT_EQ(ServiceConfig::Masked(""), "****");
}

// ---- the local services of a world ----

TEST(LocalServicesTest, FillsTheHubAndDeliversVideoReportsInTheFrameLoop) {
    PrefsTestFolder folder;
    // Has to be written before InstallLocalServices, which is what fills the hub's configuration.
    WriteTextFile(folder.Path() / ServiceConfig::FILE_NAME, VALID_CONFIG);
    World world(WorldOptions{.dataFolder = folder.Path()});
    InstallLocalServices(world);
    ServiceHub& hub = world.Services();
    ASSERT_TRUE(hub.audio && hub.haptics && hub.rewardedVideo && hub.events && hub.social && hub.config);
    EXPECT_EQ(hub.config->appKey, "topsecretappkey99");

    std::vector<long long> rewardedOn;
    hub.rewardedVideo->Show([&](OUTCOME o) {
        if (o == OUTCOME::REWARDED) rewardedOn.push_back(world.GetTime().frameCount);
    });
    world.Step(1.0 / 60);
    // Ending a video belongs to the local provider, so the test casts from the hub's general
    // pointer to reach Finish.
    auto* video = dynamic_cast<LocalRewardedVideo*>(hub.rewardedVideo.get());
    ASSERT_TRUE(video && video->Finish(OUTCOME::REWARDED));
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    // The video ends after the first step, on frame 1, and is reported during the second step
    // without the test calling Poll. The third step would expose a repeated report.
    EXPECT_EQ(rewardedOn, (std::vector<long long>{2}));

    hub.events->Send({"analytics", "horde_start", {}});
    EXPECT_EQ(FileLines(folder.Path() / EventLog::FILE_NAME).size(), 1u);
}

TEST(LocalSocialSdkTest, InitCompletesAtOnceAndForwardsHiding) {
    LocalSocialSdk sdk;
    bool completed = false;
    std::vector<bool> shown;
    // The callback asks the SDK for its state, so completed becomes true only if the SDK counts as
    // initialized before it calls back.
    sdk.Init([&] { completed = sdk.IsInitialized(); }, [&](bool s) { shown.push_back(s); });
    sdk.SetGameShown(false);
    sdk.SetGameShown(true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
