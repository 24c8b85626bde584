#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalServices.h"
#include "engine/services/LocalSocialSdk.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/services/GameEvents.h"

namespace game {
namespace {
using Lines = std::vector<std::string>;
using MODE = engine::LocalRewardedVideo::MODE;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

constexpr double DT = 1.0 / 60.0;
constexpr const char* APP_KEY = "appkey-for-tests-0042";
// The token for LEVEL_100_REACHED is seven characters long on purpose, where the others have six;
// the level-end test relies on it being refused.
const std::string FULL_CONFIG = std::string(R"({"adAppKey": ")") + APP_KEY + R"(", "attributionTokens": {
    "LEVEL_START": "tls000", "LEVEL_END": "tle000", "LEVEL_10_REACHED": "t10000", "LEVEL_20_REACHED": "t20000",
    "LEVEL_30_REACHED": "t30000", "LEVEL_50_REACHED": "t50000", "LEVEL_100_REACHED": "t10000x",
    "RV_SHOW": "trv000", "RV_REACHED_10": "trv010", "RV_REACHED_20": "trv020"}})";

std::string LogText() {
    std::string text;
    for (const engine::LogLine& line : engine::Log::TakeSince()) text += line.text + "\n";
    return text;
}

// A world with the local services, a game manager and the ads manager, started.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Open(FULL_CONFIG); }

    // Can be called again inside a test to restart with another configuration. The old scope is
    // dropped before the world it refers to, and the file is in place before the new world starts.
    // The folder stays the same, so stored preferences outlast the restart. The closing frame and
    // Events() clear away start-up events, so tests begin with an empty list.
    void Open(const std::string& config) {
        scope.reset();
        world.reset();
        WriteTextFile(folder.Path() / engine::ServiceConfig::FILE_NAME, config);
        world = std::make_unique<engine::World>(engine::WorldOptions{.dataFolder = folder.Path()});
        engine::InstallLocalServices(*world);
        scope.emplace(*world);
        gm = world->CreateObject("GameManager")->AddComponent<GameManager>().get();
        ads = world->CreateObject("AdsManager")->AddComponent<AdsManager>().get();
        Frames(1);
        Events();
    }
    void Frames(int count) {
        for (int i = 0; i < count; i++) world->Step(DT);
    }
    Lines Events() { return Log().TakeLines(); }
    // The cast gives null if the world holds another kind of event service, so this needs the
    // local services installed. The reference stays valid after the temporary pointer is gone
    // because the world keeps its own.
    engine::EventLog& Log() { return *std::dynamic_pointer_cast<engine::EventLog>(world->Services().events); }
    engine::LocalRewardedVideo& Video() {
        return *std::dynamic_pointer_cast<engine::LocalRewardedVideo>(world->Services().rewardedVideo);
    }
    engine::LocalSocialSdk& Social() {
        return *std::dynamic_pointer_cast<engine::LocalSocialSdk>(world->Services().social);
    }
    // Shows a video whose callbacks count into `successes` and `failures`.
    void Show() {
        ads->ShowRewardedVideo([this] { successes++; }, [this] { failures++; });
    }
    // Loads the record through a second store on the same folder, so it proves the count was saved
    // and not merely changed in the game manager's memory.
    int StoredShows() {
        engine::PreferenceStore store(folder.Path());
        return UserData::Load(store).rv_show;
    }

    // Members are destroyed in reverse order: the scope first, then the world, and the folder
    // last, while nothing uses its files any more.
    PrefsTestFolder folder;
    std::unique_ptr<engine::World> world;
    std::optional<engine::World::Scope> scope;
    // Both objects belong to the world, so these pointers are good only until the next Open().
    GameManager* gm = nullptr;
    AdsManager* ads = nullptr;
    int successes = 0;
    int failures = 0;
};

// ---- rewarded video ----

TEST_F(AdsManagerTest, WithoutAVideoNothingHappens) {
    Video().SetMode(MODE::NOT_READY);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    Show();
    Frames(3);
    EXPECT_EQ(successes + failures, 0);
    EXPECT_EQ(gm->RV_SHOW(), 0);
    EXPECT_EQ(Video().ShowCount(), 0);
    EXPECT_TRUE(Events().empty());
}

// The show is counted, saved and reported when the video starts, while the reward waits for
// Finish() and the frame after it.
TEST_F(AdsManagerTest, AWatchedVideoRunsOnlyTheSuccessCallbackOnce) {
    Show();
    EXPECT_EQ(Events(), (Lines{"attribution RV_SHOW trv000"}));
    EXPECT_EQ(gm->RV_SHOW(), 1);
    EXPECT_EQ(StoredShows(), 1);
    Frames(2);
    EXPECT_EQ(successes, 0) << "the video is still on show";
    ASSERT_TRUE(Video().Finish(OUTCOME::REWARDED));
    Frames(1);
    EXPECT_EQ(successes, 1);
    // A failure reported after the reward finds the pair consumed.
    ads->OnRewardedVideoShowFailed();
    // A second reward must not pay again either: the count below stays at 1.
    ads->OnRewardedVideoRewarded();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdsManagerTest, AVideoClosedEarlyRunsNeitherCallback) {
    Show();
    ASSERT_TRUE(Video().Finish(OUTCOME::CLOSED));
    Frames(3);
    EXPECT_EQ(successes + failures, 0);
    EXPECT_EQ(gm->RV_SHOW(), 1) << "a closed video was still shown";
}

TEST_F(AdsManagerTest, AFailedShowRunsOnlyTheFailureCallbackOnALaterFrame) {
    // In this mode the show is accepted and fails afterwards, so the RV_SHOW event goes out even
    // though no video was watched.
    Video().SetMode(MODE::FAIL);
    Show();
    EXPECT_EQ(failures, 0) << "not inside the call";
    Frames(1);
    EXPECT_EQ(failures, 1);
    ads->OnRewardedVideoRewarded();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(Events(), (Lines{"attribution RV_SHOW trv000"}));
}

TEST_F(AdsManagerTest, ANewShowReplacesTheStoredPair) {
    int stale = 0;
    Video().SetMode(MODE::NOT_READY);
    // No video is ready, so neither of these callbacks may run now, and the reward of the later
    // show must not reach them.
    ads->ShowRewardedVideo([&] { stale++; }, [&] { stale++; });
    Video().SetMode(MODE::READY);
    Show();
    Video().Finish(OUTCOME::REWARDED);
    Frames(1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(stale, 0);
}

TEST_F(AdsManagerTest, TheShowCountSendsItsMilestonesOnce) {
    struct Case {
        int before;
        Lines events;
    };
    // A milestone goes out only when the new count equals it: 9 becomes 10 and sends
    // RV_REACHED_10, while 10 becomes 11 and sends just the show. There is none at 30, so 29 adds
    // nothing.
    const Case cases[] = {
        {0, {"attribution RV_SHOW trv000"}},  {9, {"attribution RV_SHOW trv000", "attribution RV_REACHED_10 trv010"}},
        {10, {"attribution RV_SHOW trv000"}}, {19, {"attribution RV_SHOW trv000", "attribution RV_REACHED_20 trv020"}},
        {20, {"attribution RV_SHOW trv000"}}, {29, {"attribution RV_SHOW trv000"}},
    };
    for (const Case& c : cases) {
        gm->SetRV_SHOW(c.before);
        Show();
        Video().Finish(OUTCOME::REWARDED);
        Frames(1);
        EXPECT_EQ(Events(), c.events) << "after " << c.before << " shows";
        EXPECT_EQ(gm->RV_SHOW(), c.before + 1);
    }
}

TEST_F(AdsManagerTest, TheTenthVideoOfARecordReachesTenAndTheEleventhDoesNot) {
    Lines all;
    // Here the count grows from an empty record instead of being set, so i == 9 is the tenth show,
    // taking the count from 9 to 10.
    for (int i = 0; i < 11; i++) {
        Show();
        Video().Finish(OUTCOME::REWARDED);
        Frames(1);
        Lines shown = Events();
        if (i == 9) {
            EXPECT_EQ(shown, (Lines{"attribution RV_SHOW trv000", "attribution RV_REACHED_10 trv010"}));
        }
        if (i == 10) {
            EXPECT_EQ(shown, (Lines{"attribution RV_SHOW trv000"}));
        }
    }
    EXPECT_EQ(successes, 11);
    EXPECT_EQ(StoredShows(), 11);
}

// ---- attribution ----

TEST_F(AdsManagerTest, TokensComeFromTheConfigurationAndOutsideValuesHaveNone) {
    // The casts to 10 and -1 make values outside the named events; the lookup has to answer with
    // an empty token for them. Adding an event to the enum may make 10 a real one, and this row
    // would then need a new number.
    const std::pair<ATTRIBUTION_EVENT, const char*> cases[] = {
        {ATTRIBUTION_EVENT::LEVEL_START, "tls000"},      {ATTRIBUTION_EVENT::LEVEL_END, "tle000"},
        {ATTRIBUTION_EVENT::LEVEL_30_REACHED, "t30000"}, {ATTRIBUTION_EVENT::RV_REACHED_20, "trv020"},
        {static_cast<ATTRIBUTION_EVENT>(10), ""},        {static_cast<ATTRIBUTION_EVENT>(-1), ""},
    };
    for (const auto& [event, token] : cases)
        EXPECT_EQ(ads->GetAttributionToken(event), token) << static_cast<int>(event);
    ads->SendAttributionEvent(static_cast<ATTRIBUTION_EVENT>(42));
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdsManagerTest, WinningALevelSendsLevelEndAndItsMilestone) {
    struct Case {
        int level;
        Lines events;
    };
    // Level 40 has no milestone and 101 is past the last one, so both send only LEVEL_END; a
    // milestone needs the exact level.
    const Case cases[] = {
        {1, {"attribution LEVEL_END tle000"}},
        {10, {"attribution LEVEL_END tle000", "attribution LEVEL_10_REACHED t10000"}},
        {20, {"attribution LEVEL_END tle000", "attribution LEVEL_20_REACHED t20000"}},
        {30, {"attribution LEVEL_END tle000", "attribution LEVEL_30_REACHED t30000"}},
        {40, {"attribution LEVEL_END tle000"}},
        {50, {"attribution LEVEL_END tle000", "attribution LEVEL_50_REACHED t50000"}},
        {100, {"attribution LEVEL_END tle000"}},  // its token in the file is malformed (7 characters)
        {101, {"attribution LEVEL_END tle000"}},
    };
    for (const Case& c : cases) {
        ads->SendLevelEndAttribution(c.level);
        EXPECT_EQ(Events(), c.events) << "level " << c.level;
    }
    // Level 100 does map to its milestone, which shows that its event is absent from the table
    // above because of the token and not the mapping.
    EXPECT_EQ(AdsManager::LevelMilestone(100), ATTRIBUTION_EVENT::LEVEL_100_REACHED);
}

TEST_F(AdsManagerTest, AnEventWithoutATokenIsNotSentAndSaysSo) {
    // Only LEVEL_END has a token here, so the log must name a missing one twice: at start-up, and
    // again when an event is sent without it.
    Open(R"({"adAppKey": "x", "attributionTokens": {"LEVEL_END": "tle000"}})");
    std::string startup = LogText();
    EXPECT_NE(startup.find("no token configured for LEVEL_START"), std::string::npos) << startup;
    ads->SendAttributionEvent(ATTRIBUTION_EVENT::RV_SHOW);
    EXPECT_TRUE(Events().empty());
    EXPECT_NE(LogText().find("RV_SHOW has no token"), std::string::npos);
}

// ---- analytics ----

TEST_F(AdsManagerTest, TheCatalogueFormatsEveryReportOneWay) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Lines events;
    };
    // Finishing a level reports to both services: the second gets level_finish with the details,
    // the first gets level_fail or level_end. A win is reported as 100% whatever progress is
    // passed, here 0. For a claim the flag picks the button and event names, while the coins are
    // printed as given: 500 stays 500.
    const Case cases[] = {
        {"level start",
         [] { GameEvents::LevelStart(3); },
         {"second level_start level=3", "analytics level_start level=3"}},
        {"level lost",
         [] { GameEvents::LevelFinish(3, 12.5f, false, 0.25f); },
         {"second level_finish level=3 timer=12.5 result=lose progress=0.25%", "analytics level_fail level=3"}},
        {"level won",
         [] { GameEvents::LevelFinish(4, 30.0f, true, 0.0f); },
         {"second level_finish level=4 timer=30 result=win progress=100%", "analytics level_end level=4"}},
        {"horde start", [] { GameEvents::HordeStart(); }, {"analytics horde_start"}},
        {"horde end", [] { GameEvents::HordeEnd(12, 4); }, {"analytics horde_end kills=12 horde_playcount=4"}},
        {"unit", [] { GameEvents::UnitUnlock("Gunner 2"); }, {"analytics unit_unlock unit_name=Gunner 2"}},
        {"claim",
         [] { GameEvents::ClaimBase(250, false); },
         {"analytics button_click button_name=claim_base", "analytics claim_base coin=250"}},
        {"doubled claim",
         [] { GameEvents::ClaimBase(500, true); },
         {"analytics button_click button_name=claim_base_ads", "analytics rv_claim_base coin=500"}},
        {"building",
         [] { GameEvents::ButtonClick(ButtonName::Build("Barrack")); },
         {"analytics button_click button_name=build_Barrack"}},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(Events(), c.events) << c.what;
    }
}

TEST_F(AdsManagerTest, TheSecondServiceIsFlushedAtOnceAndAtQuit) {
    ads->SendSecondAnalyticsEvent("level_start", {{"level", "1"}});
    EXPECT_EQ(Log().Buffered(), 0u);
    // Something held without the manager's flush still goes out when the app quits.
    world->Services().events->Send({"second", "held", {}});
    // The event sent directly to the service is still held back, so only the manager's own one,
    // flushed at once, shows up here.
    EXPECT_EQ(Events(), (Lines{"second level_start level=1"}));
    world->Quit();
    EXPECT_EQ(Events(), (Lines{"second held"}));
}

TEST(GameEventsTest, DecimalsAreShortestAndFinite) {
    EXPECT_EQ(GameEvents::Decimal(12.5f), "12.5");
    // 0.1f widened to double is about 0.10000000149, so the text must be the shortest one for a
    // float.
    EXPECT_EQ(GameEvents::Decimal(0.1f), "0.1");
    EXPECT_EQ(GameEvents::Decimal(30.0f), "30");
    // NaN becomes 0, so a report always carries a readable number.
    EXPECT_EQ(GameEvents::Decimal(std::numeric_limits<float>::quiet_NaN()), "0");
}

// ---- start-up ----

TEST_F(AdsManagerTest, StartsTheAdServiceWithTheConfiguredKeyWithoutPrintingIt) {
    engine::Log::TakeSince();
    Open(FULL_CONFIG);
    EXPECT_EQ(ads->androidKey, APP_KEY);
    EXPECT_TRUE(Video().Initialized());
    // Only the first two characters of the key stay visible, and the search below makes sure the
    // full key is in no log line.
    EXPECT_EQ(Video().MaskedKey(), "ap****");
    EXPECT_EQ(LogText().find(APP_KEY), std::string::npos);
}

TEST_F(AdsManagerTest, StartsTheSocialSdkOnceAndReportsEachActivation) {
    EXPECT_EQ(Social().InitCalls(), 1);
    EXPECT_EQ(Social().Activations(), 1);
    // No frame is stepped before the checks, so the new manager must reach the SDK while it is
    // being added. It finds the SDK initialised and only reports another activation.
    world->CreateObject("Another")->AddComponent<AdsManager>();
    EXPECT_EQ(Social().InitCalls(), 1) << "an initialised SDK is not started again";
    EXPECT_EQ(Social().Activations(), 2);
    // Hiding the game stops its clock and showing it again sets the scale back to 1.
    Social().SetGameShown(false);
    EXPECT_EQ(world->GetTime().timeScale, 0.0f);
    Social().SetGameShown(true);
    EXPECT_EQ(world->GetTime().timeScale, 1.0f);
}

// An SDK that never manages to start.
class BrokenSocialSdk final : public engine::SocialSdk {
public:
    bool IsInitialized() const override { return false; }
    // Reports completion although IsInitialized() stays false, so the manager has to ask again
    // inside the callback before it activates the app.
    void Init(std::function<void()> onComplete, std::function<void(bool)>) override { onComplete(); }
    void ActivateApp() override { activations++; }
    int activations = 0;
};

TEST_F(AdsManagerTest, ASocialSdkThatFailsToStartIsLogged) {
    auto sdk = std::make_shared<BrokenSocialSdk>();
    // Replaced before the second manager is added, because the fixture's own manager has already
    // started with the local SDK.
    world->Services().social = sdk;
    engine::Log::TakeSince();
    world->CreateObject("Ads")->AddComponent<AdsManager>();
    EXPECT_NE(LogText().find("Failed to Initialize the Social SDK"), std::string::npos);
    EXPECT_EQ(sdk->activations, 0);
}

// This world has no data folder, no installed services and no game manager. Each call must return
// quietly, and a show without a provider runs neither callback, not even the one for failure.
TEST(AdsManagerBareTest, WithoutBackendsEveryCallIsQuiet) {
    engine::World world(engine::WorldOptions{});
    engine::World::Scope scope(world);
    auto ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    world.Step(DT);
    int runs = 0;
    ads->ShowRewardedVideo([&] { runs++; }, [&] { runs++; });
    ads->SendAnalyticsEvent("horde_start");
    ads->SendSecondAnalyticsEvent("level_start", {{"level", "1"}});
    ads->SendAttributionEvent(ATTRIBUTION_EVENT::LEVEL_START);
    world.Step(DT);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace game
