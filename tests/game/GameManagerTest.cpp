/*
 * Drives the game manager through start-up, offline credit, idle payouts, fight clocks, saved
 * properties and camera moves, with a clock the tests step by hand. The usual path is to Seed() a
 * record into a temporary folder, start a world on that folder, step frames, then compare the live
 * manager with Stored(), which reads the folder afresh. Seeding has to come before the start,
 * because the preload is what takes the record in. Start-up without any frame and the frames after
 * it are kept apart, so a test can tell the credit for an absence from the running payouts.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "content/MainScene.h"
#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/core/DateStamp.h"
#include "game/core/MDL.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
using namespace std::chrono;
using engine::Instant;

// The absolute date matters to the lastClaimTime setter case, which expects this instant written
// out as text.
const Instant T0 = Instant{sys_days{year{2026} / 3 / 1}} + hours{12};
// Exact in binary, below the frame cap, so game time equals real time to the bit.
constexpr double FRAME = 0.25;

std::string Stamp(Instant at) { return DateStamp::OfflineText(at); }
// Device time after that many frames of FRAME seconds, counted from a start at T0; the 250 ms here
// must change together with FRAME.
Instant AtFrame(int frame) { return T0 + milliseconds{250 * frame}; }

// Holds one folder and at most one world on it. A manager reference returned by a start helper
// dies with its world, so it must not be used after the next OpenWorld(), StartOnHost(),
// BuildScene() or StartScene().
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MDL::isDebugBuild = true;
        // The result is dropped so that a test searching the log for a warning doesn't find lines
        // from an earlier test.
        engine::Log::TakeSince();
    }

    void Seed(const UserData& record) {
        engine::PreferenceStore store(folder.Path());
        record.Save(store);
    }
    // What a new process would read from the folder.
    UserData Stored() const {
        engine::PreferenceStore store(folder.Path());
        return UserData::Load(store);
    }
    // The raw text lets a test compare the saved record as a whole, without passing it through the
    // loader and its clamping.
    std::string StoredText() const {
        engine::PreferenceStore store(folder.Path());
        return store.GetString(UserData::DATA_KEY);
    }

    // One run at a time on the folder: the previous world goes first.
    engine::World& OpenWorld(Instant clock = T0) {
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldOptions{.dataFolder = folder.Path(), .clockStart = clock});
        return *world;
    }
    // Start-up on a bare host with a camera: it stops after doneLoad, before any frame ran
    // an update, so the frames that follow are the ones a test steps itself.
    GameManager& StartOnHost(Instant clock = T0) {
        engine::World& w = OpenWorld(clock);
        engine::World::Scope scope(w);
        auto gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->cam = w.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        // The preload has to reach doneLoad inside StartTask, since no frame is stepped here. The
        // camera is assigned beforehand so that start-up finds one.
        gm->StartTask(gm->Preload());
        EXPECT_TRUE(gm->DoneLoad());
        return *gm;
    }
    // Builds the scene without stepping it, which leaves room to change fields before the first
    // frame.
    GameManager& BuildScene(Instant clock = T0) {
        engine::World& w = OpenWorld(clock);
        content::MainScene::Build(w);
        return *w.FindObjectOfType<GameManager>();
    }
    // The whole scene, stepped until the UI start-up has run the preload and finished.
    // `loadedAt` receives the device time of the frame in which doneLoad was set.
    GameManager& StartScene(Instant* loadedAt = nullptr) {
        GameManager& gm = BuildScene();
        auto* ui = world->FindObjectOfType<UIManager>();
        // Gives up after 2000 frames, 500 s of simulated time, so a start-up that hangs ends in a
        // failed expectation.
        for (int i = 0; i < 2000 && !ui->StartupFinished(); i++) {
            // Read before the step, so the change from false to true is seen exactly once and
            // loadedAt gets that frame's time.
            const bool wasLoaded = gm.DoneLoad();
            world->Step(FRAME);
            if (!wasLoaded && gm.DoneLoad() && loadedAt) *loadedAt = world->Now();
        }
        EXPECT_TRUE(ui->StartupFinished());
        return gm;
    }
    void Steps(int count, double seconds = FRAME) {
        for (int i = 0; i < count; i++) world->Step(seconds);
    }

    // Payouts and offline credit need a standing building; this is the smallest record that has
    // one.
    static UserData WithBarrack(int level) {
        UserData d;
        d.upgradeBarrack = level;
        return d;
    }

    // Declared before the world, so it is destroyed after it: the folder still exists while the
    // world shuts down.
    PrefsTestFolder folder;
    std::unique_ptr<engine::World> world;
};

// ---- start-up ----

TEST_F(GameManagerTest, FirstStartStoresTheDefaultRecordWithItsStamp) {
    Instant loadedAt{};
    GameManager& gm = StartScene(&loadedAt);

    UserData expected;
    expected.offlineTime = Stamp(loadedAt);
    expected.tutorialUpgrade = false;  // the first main menu shows the recruit tutorial once
    EXPECT_EQ(StoredText(), expected.ToJson());
    EXPECT_EQ(gm.Record(), expected);
    EXPECT_EQ(world->GetTime().targetFrameRate, 60);
    EXPECT_FALSE(world->GetTime().multiTouchEnabled);
    EXPECT_TRUE(world->GetTime().neverSleep);
}

TEST_F(GameManagerTest, StartAimsTheCameraForTheScreen) {
    GameManager& gm = BuildScene();
    // Has to be set before the first step, because the camera is aimed during that frame.
    gm.height = 40;  // placed in the scene: wins over the default
    world->Step(FRAME);

    auto cam = gm.cam.Lock();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, GameManager::CalcVertivalFOV(40, 1080.0f / 1920.0f));
}

// The commander in use, then the three levels and three maximums the manager should hold for it
// after start-up.
struct SnapshotCase {
    int skinUsed;
    int dmg, rld, blt, maxDmg, maxRld, maxBlt;
};

class UpgradeSnapshotTest : public GameManagerTest, public ::testing::WithParamInterface<SnapshotCase> {};

// Each commander has its own three levels in the record. With skinUsed 2, for example, the
// snapshot must be 8, 9 and 10, the Agent fields.
TEST_P(UpgradeSnapshotTest, StartTakesTheLevelsOfTheCommanderInUse) {
    const SnapshotCase& c = GetParam();
    UserData d;
    d.skinUsed = c.skinUsed;
    // A different value in every field, so a level read from the wrong commander shows.
    d.upgradeDamage = 2, d.upgradeReload = 3, d.upgradeBullet = 4;
    d.upgradeDamageION = 5, d.upgradeReloadION = 6, d.upgradeBulletION = 7;
    d.upgradeDamageAgent = 8, d.upgradeReloadAgent = 9, d.upgradeBulletAgent = 10;
    d.upgradeDamageVIP = 11, d.upgradeReloadVIP = 12, d.upgradeBulletVIP = 13;
    Seed(d);

    GameManager& gm = StartOnHost();

    EXPECT_EQ(gm.TempDmgUpgrade(), c.dmg);
    EXPECT_EQ(gm.TempRldUpgrade(), c.rld);
    EXPECT_EQ(gm.TempBltUpgrade(), c.blt);
    EXPECT_EQ(gm.TempDmgMaxUpgrade(), c.maxDmg);
    EXPECT_EQ(gm.TempRldMaxUpgrade(), c.maxRld);
    EXPECT_EQ(gm.TempBltMaxUpgrade(), c.maxBlt);
}

// The maximums depend on the commander as well: 26, 25 and 11 for 0 to 2, but 16, 25 and 21 for 3.
// The clamped values 4 and -1 must therefore give the same rows as 3 and 0.
INSTANTIATE_TEST_SUITE_P(Skins, UpgradeSnapshotTest,
                         ::testing::Values(SnapshotCase{0, 2, 3, 4, 26, 25, 11}, SnapshotCase{1, 5, 6, 7, 26, 25, 11},
                                           SnapshotCase{2, 8, 9, 10, 26, 25, 11},
                                           SnapshotCase{3, 11, 12, 13, 16, 25, 21},
                                           // A saved commander outside 0..3 is clamped as it loads.
                                           SnapshotCase{4, 11, 12, 13, 16, 25, 21},
                                           SnapshotCase{-1, 2, 3, 4, 26, 25, 11}));

// Building levels in the saved record, with the tutorialBase flag before and after start-up.
struct TutorialCase {
    int barrack, commando, armory;
    bool before, after;
};

class TutorialBaseTest : public GameManagerTest, public ::testing::WithParamInterface<TutorialCase> {};

// One building of any of the three kinds is enough to clear the flag, and the change must be on
// disk as well. The last case shows that a flag already cleared isn't set again when no building
// stands.
TEST_P(TutorialBaseTest, AnyStandingBuildingEndsTheBaseTutorial) {
    const TutorialCase& c = GetParam();
    UserData d;
    d.upgradeBarrack = c.barrack;
    d.upgradeCommando = c.commando;
    d.upgradeArmory = c.armory;
    d.tutorialBase = c.before;
    Seed(d);

    EXPECT_EQ(StartOnHost().TutorialBase(), c.after);
    EXPECT_EQ(Stored().tutorialBase, c.after);
}

INSTANTIATE_TEST_SUITE_P(Buildings, TutorialBaseTest,
                         ::testing::Values(TutorialCase{0, 0, 0, true, true}, TutorialCase{1, 0, 0, true, false},
                                           TutorialCase{0, 2, 0, true, false}, TutorialCase{0, 0, 1, true, false},
                                           TutorialCase{0, 0, 0, false, false}));

// ---- offline credit ----

TEST_F(GameManagerTest, RestartTenMinutesLaterCreditsTheAbsenceBeforeAnyPayout) {
    Seed(WithBarrack(1));
    EXPECT_EQ(StartOnHost(T0).IdleTime(), 0);  // nothing stamped yet: no credit
    EXPECT_EQ(Stored().offlineTime, Stamp(T0));

    // The second start reads the stamp left by the first. No frame ran in between, so the whole
    // 600 comes from the absence and none of it from payouts.
    GameManager& gm = StartOnHost(T0 + seconds{600});
    EXPECT_EQ(gm.IdleTime(), 600);
    EXPECT_EQ(Stored().idleTime, 600);
    EXPECT_EQ(gm.OfflineTime(), Stamp(T0 + seconds{600}));

    world->Step(FRAME);  // then the running payouts add to it
    EXPECT_EQ(gm.IdleTime(), 601);
}

// The expected idleAfter is idleBefore plus clockMoved cut to whole seconds toward zero, provided
// a building stands. For example, 10 + 600.9 s gives 610, and 5000 less an hour gives 1400.
struct CreditCase {
    const char* name;
    int barrack, commando;
    int idleBefore;
    milliseconds clockMoved;  // device clock at start-up minus the stored stamp
    int idleAfter;
};

class OfflineCreditTest : public GameManagerTest, public ::testing::WithParamInterface<CreditCase> {};

// A clock set back takes time away and may leave idleTime negative. The new stamp is written even
// when nothing is credited, so the same absence can't be counted again at the next start.
TEST_P(OfflineCreditTest, StartCreditsWholeSecondsSinceTheStampAndStampsAgain) {
    const CreditCase& c = GetParam();
    UserData d;
    d.upgradeBarrack = c.barrack;
    d.upgradeCommando = c.commando;
    d.idleTime = c.idleBefore;
    d.offlineTime = Stamp(T0);
    Seed(d);

    GameManager& gm = StartOnHost(T0 + c.clockMoved);

    EXPECT_EQ(gm.IdleTime(), c.idleAfter);
    EXPECT_EQ(Stored().idleTime, c.idleAfter);
    EXPECT_EQ(Stored().offlineTime, Stamp(T0 + c.clockMoved));  // stamped with or without credit
}

// The last argument turns each case's name into the test name; GoogleTest requires these to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Absences, OfflineCreditTest,
    ::testing::Values(CreditCase{"TenMinutes", 1, 0, 0, seconds{600}, 600},
                      CreditCase{"FractionDropped", 1, 0, 10, milliseconds{600900}, 610},
                      CreditCase{"CommandoOnly", 0, 1, 0, seconds{600}, 600},
                      CreditCase{"ClockSetBackAnHour", 1, 0, 5000, -hours{1}, 1400},
                      CreditCase{"SetBackPastZero", 1, 0, 0, -hours{1}, -3600},
                      CreditCase{"SetBackUnderASecondTruncatesTowardZero", 1, 0, 7, milliseconds{-500}, 7},
                      CreditCase{"SetBackTruncatesTowardZero", 1, 0, 0, milliseconds{-3599500}, -3599},
                      CreditCase{"NoBuildingNoCredit", 0, 0, 7, hours{24}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

class UnreadableStampTest : public GameManagerTest, public ::testing::WithParamInterface<const char*> {};

// A barrack is present so that credit would be due if the stamp could be read; idleTime staying at
// 42 is then down to the stamp. The warning must quote the rejected text.
TEST_P(UnreadableStampTest, NoCreditAWarningAndAFreshStamp) {
    UserData d = WithBarrack(1);
    d.idleTime = 42;
    d.offlineTime = GetParam();
    Seed(d);

    GameManager& gm = StartOnHost(T0);

    EXPECT_EQ(gm.IdleTime(), 42);
    EXPECT_EQ(Stored().offlineTime, Stamp(T0));
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::TakeSince())
        if (line.level == engine::LogLevel::WARNING && line.text.find(GetParam()) != std::string::npos) warned = true;
    EXPECT_TRUE(warned);
}

// The whole text must be a plain integer in range. Trailing letters, a leading space, an exponent
// and too many digits are each refused, although a lenient parser would accept part of some of
// them.
INSTANTIATE_TEST_SUITE_P(Garbage, UnreadableStampTest,
                         ::testing::Values("not a date", "12abc", " 5248000000000000000", "5.2e18",
                                           "99999999999999999999999"));

// Starting 5 away from the limit, any credit of more than 5 seconds would overflow an int. An old
// stamp must stop at INT_MAX, and a stamp in the future, which subtracts, at INT_MIN.
TEST_F(GameManagerTest, AncientOrFutureStampSaturatesInsteadOfWrapping) {
    UserData d = WithBarrack(1);
    d.idleTime = INT_MAX - 5;
    d.offlineTime = Stamp(DateStamp::Earliest());
    Seed(d);
    GameManager& gm = StartOnHost(T0);
    EXPECT_EQ(gm.IdleTime(), INT_MAX);
    world->Step(FRAME);  // a payout on top must not wrap either
    EXPECT_EQ(gm.IdleTime(), INT_MAX);

    d.idleTime = INT_MIN + 5;
    d.offlineTime = Stamp(DateStamp::Latest());
    Seed(d);
    EXPECT_EQ(StartOnHost(T0).IdleTime(), INT_MIN);
}

// ---- per frame ----

struct ClockCase {
    bool gameplay;
    float timeScale;
    // Four frames make 1 s of real time, so the advance is timeScale during a fight and 0 outside
    // one.
    float advance;  // over four frames of 0.25 s real time
};

class FightClockTest : public GameManagerTest, public ::testing::WithParamInterface<ClockCase> {};

// timerSpawnner counts down while the other three count up. The four starting values differ, so a
// clock written to the wrong field shows.
TEST_P(FightClockTest, FightClocksFollowGameTimeOnlyDuringAFight) {
    const ClockCase& c = GetParam();
    GameManager& gm = StartOnHost();
    gm.SetIsGameplay(c.gameplay);
    gm.timerSpawnner = 10;
    gm.SetNukeTimer(2);
    gm.SetHordeTimer(3);
    gm.SetTimer(4);
    world->GetTime().timeScale = c.timeScale;

    Steps(4);

    EXPECT_FLOAT_EQ(gm.timerSpawnner, 10 - c.advance);
    EXPECT_FLOAT_EQ(gm.NukeTimer(), 2 + c.advance);
    EXPECT_FLOAT_EQ(gm.HordeTimer(), 3 + c.advance);
    EXPECT_FLOAT_EQ(gm.Timer(), 4 + c.advance);
}

INSTANTIATE_TEST_SUITE_P(Phases, FightClockTest,
                         ::testing::Values(ClockCase{false, 1, 0}, ClockCase{true, 1, 1}, ClockCase{true, 0.5f, 0.5f},
                                           ClockCase{true, 0, 0}));

// A payout sets the next one for a second after its own frame. The first lands at 0.25 s, so the
// next is due at 1.25 s; frame 5 is exactly then and not later, so frame 6 pays at 1.5 s. Payout 7
// was due at 8.75 s, whose whole second 8 is a multiple of 4, so it stamps.
TEST_F(GameManagerTest, PayoutsAndStampsFollowTheScheduledSecond) {
    Seed(WithBarrack(1));
    GameManager& gm = StartOnHost();
    // With 0.25 s frames and a strict "later than", payout k falls on frame 5k + 1 and
    // was scheduled for 1.25 k s; it stamps when that second is a multiple of 4.
    const std::vector<int> stampingPayouts = {0, 7, 10, 13, 16};
    std::string lastStamp;
    for (int frame = 1; frame <= 81; frame++) {
        world->Step(FRAME);
        const bool payout = (frame - 1) % 5 == 0;
        const int k = (frame - 1) / 5;
        // Checked on every frame, not just on payout frames, so a payout that comes early or twice
        // is caught where it happens.
        ASSERT_EQ(gm.IdleTime(), k + 1) << "frame " << frame;
        const bool listed = std::find(stampingPayouts.begin(), stampingPayouts.end(), k) != stampingPayouts.end();
        if (payout && listed) lastStamp = Stamp(AtFrame(frame));
        ASSERT_EQ(gm.OfflineTime(), lastStamp) << "frame " << frame;
    }
    // Frame 81 is payout 16, counted from 0, which makes 17 in all. It also stamps, so the disk
    // must hold that last stamp.
    EXPECT_EQ(Stored().idleTime, 17);
    EXPECT_EQ(Stored().offlineTime, lastStamp);
}

// In frames of 1/64 s payouts come 65 frames apart: the strict comparison costs one frame beyond
// the full second. They fall on frames 1, 66 and so on up to 586, ten in all, and the eleventh
// would need frame 651 of the 640 stepped.
TEST_F(GameManagerTest, OnePayoutPerSecondOfGameTime) {
    Seed(WithBarrack(1));
    GameManager& gm = StartOnHost();
    constexpr double SMALL_FRAME = 1.0 / 64;
    std::vector<double> payoutTimes;
    int seen = 0;
    for (int frame = 0; frame < 640; frame++) {
        world->Step(SMALL_FRAME);
        if (gm.IdleTime() != seen) {
            ASSERT_EQ(gm.IdleTime(), seen + 1) << "one second per payout";
            seen = gm.IdleTime();
            payoutTimes.push_back(world->GetTime().time);
        }
    }
    ASSERT_EQ(payoutTimes.size(), 10u);
    EXPECT_DOUBLE_EQ(payoutTimes.front(), SMALL_FRAME);  // the first frame after doneLoad
    for (size_t i = 1; i < payoutTimes.size(); i++) {
        EXPECT_GE(payoutTimes[i] - payoutTimes[i - 1], 1.0);
        EXPECT_LE(payoutTimes[i] - payoutTimes[i - 1], 1.0 + SMALL_FRAME + 1e-9);
    }
}

// At the pause 0.75 s have passed and the next payout is due at 1.25 s. The 40 paused frames don't
// move that. Afterwards the frames run from 1.0 to 2.0 s, and only the one at 1.5 s pays.
TEST_F(GameManagerTest, PauseStopsPayoutsAndStamps) {
    Seed(WithBarrack(1));
    GameManager& gm = StartOnHost();
    Steps(3);
    const int idle = gm.IdleTime();
    const std::string stamp = gm.OfflineTime();

    world->GetTime().timeScale = 0;
    Steps(40);
    EXPECT_EQ(gm.IdleTime(), idle);
    EXPECT_EQ(gm.OfflineTime(), stamp);

    world->GetTime().timeScale = 1;
    Steps(5);  // 1.25 s of game time: exactly one more payout
    EXPECT_EQ(gm.IdleTime(), idle + 1);
}

TEST_F(GameManagerTest, NoPayoutWithoutBuildingOrBeforeLoad) {
    GameManager& idleScene = StartScene();
    Steps(20);
    EXPECT_EQ(idleScene.IdleTime(), 0);

    // A manager whose preload never ran pays nothing, even with a building.
    engine::World& w = OpenWorld();
    GameManager* gm = nullptr;
    {
        engine::World::Scope scope(w);
        gm = w.CreateObject("GameManager")->AddComponent<GameManager>().get();
    }
    // Changes the record directly, so the building exists in memory and the unfinished preload is
    // the one thing holding payouts back.
    gm->MutableRecord().upgradeBarrack = 1;
    Steps(20);
    EXPECT_EQ(gm->IdleTime(), 0);
}

// ---- persistence of the properties ----

using FieldValue = std::variant<bool, int, std::string>;

FieldValue ValueOf(const UserData& d, const UserDataField& field) {
    // The field holds a variant of member pointers; visit picks the one with the right type and
    // reads that member from the record.
    return std::visit([&](auto member) { return FieldValue(d.*member); }, field.member);
}

// The stored field name, a call to its setter, and the value a later load must return.
struct SetterCase {
    const char* key;
    std::function<void(GameManager&)> set;
    FieldValue value;
};

// GoogleTest prints the parameter through this when a case fails. It must stay in the same
// namespace as SetterCase to be found.
std::ostream& operator<<(std::ostream& out, const SetterCase& c) { return out << c.key; }

class PropertySetterTest : public GameManagerTest, public ::testing::WithParamInterface<SetterCase> {};

// The manager is created without its preload and no frame is stepped, so the setter is the only
// thing that can have written the record. Each other field must still equal its default, which
// catches a setter that writes to a neighbour.
TEST_P(PropertySetterTest, SetterStoresAndFlushesOnlyItsField) {
    const SetterCase& c = GetParam();
    engine::World& w = OpenWorld();
    engine::World::Scope scope(w);
    auto gm = w.CreateObject("GameManager")->AddComponent<GameManager>();

    c.set(*gm);

    const UserData stored = Stored();
    const UserData defaults;
    bool found = false;
    for (const UserDataField& field : UserData::Fields()) {
        if (std::string(field.name) == c.key) {
            found = true;
            EXPECT_EQ(ValueOf(stored, field), c.value) << field.name;
        } else {
            EXPECT_EQ(ValueOf(stored, field), ValueOf(defaults, field)) << field.name << " changed too";
        }
    }
    // Without this, a key that matches no field name would pass as long as the defaults were
    // untouched.
    EXPECT_TRUE(found) << c.key;
}

// Uses VALUE both in the call and as the expected result, so the two can't drift apart. Its type
// picks the FieldValue alternative, which is why the text value is passed as a std::string.
#define SETS(KEY, NAME, VALUE)                                             \
    SetterCase {                                                           \
        KEY, [](GameManager& g) { g.Set##NAME(VALUE); }, FieldValue(VALUE) \
    }

INSTANTIATE_TEST_SUITE_P(
    Record, PropertySetterTest,
    ::testing::Values(
        SETS("sound", Sound, false), SETS("vibrate", Vibrate, false), SETS("BGM", BGM, false),
        SETS("tutorial", Tutorial, false), SETS("tutorialUpgrade", TutorialUpgrade, false),
        SETS("tutorialMerge", TutorialMerge, false), SETS("tutorialBase", TutorialBase, false),
        SETS("skinUsed", SkinUsed, 3), SETS("level", Level, 101), SETS("levelHorde", LevelHorde, 102),
        SETS("money", Money, 103), SETS("idleTime", IdleTime, 104), SETS("rv_show", RV_SHOW, 105),
        SETS("upgradeDamage", UpgradeDamage, 106), SETS("upgradeReload", UpgradeReload, 107),
        SETS("upgradeBullet", UpgradeBullet, 108), SETS("upgradeDamageION", UpgradeDamageION, 109),
        SETS("upgradeReloadION", UpgradeReloadION, 110), SETS("upgradeBulletION", UpgradeBulletION, 111),
        SETS("upgradeDamageAgent", UpgradeDamageAgent, 112), SETS("upgradeReloadAgent", UpgradeReloadAgent, 113),
        SETS("upgradeBulletAgent", UpgradeBulletAgent, 114), SETS("upgradeDamageVIP", UpgradeDamageVIP, 115),
        SETS("upgradeReloadVIP", UpgradeReloadVIP, 116), SETS("upgradeBulletVIP", UpgradeBulletVIP, 117),
        // Buildings stop at level 10 and troop tiers at 5: the values stay inside what a load keeps.
        SETS("upgradeBarrack", UpgradeBarrack, 8), SETS("upgradeCommando", UpgradeCommando, 9),
        SETS("upgradeArmory", UpgradeArmory, 10), SETS("latestGunnerType", LatestGunnerType, 0),
        SETS("latestBomberType", LatestBomberType, 1), SETS("latestSniperType", LatestSniperType, 2),
        SETS("latestBazookaType", LatestBazookaType, 3), SETS("latestTechnicianType", LatestTechnicianType, 4),
        SETS("latestFlamethrowerType", LatestFlamethrowerType, 5),
        SETS("offlineTime", OfflineTime, std::string("637000000000000000")), SETS("highestKills", HighestKills, 127),
        SETS("totalBuy", TotalBuy, 128),
        SetterCase{"lastClaimTime", [](GameManager& g) { g.SetLastClaimTime(T0); },
                   FieldValue(std::string("03/01/2026 12:00:00"))}),
    [](const auto& info) { return std::string(info.param.key); });

#undef SETS

TEST_F(GameManagerTest, LastClaimTimeReadsBackAndClears) {
    engine::World& w = OpenWorld();
    engine::World::Scope scope(w);
    auto gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(gm->LastClaimTime(), std::nullopt);

    // The saved text has no fraction of a second, so the 400 ms are lost and T0 itself comes back.
    gm->SetLastClaimTime(T0 + milliseconds{400});
    EXPECT_EQ(gm->LastClaimTime(), T0);  // kept to the second
    gm->SetLastClaimTime(std::nullopt);
    EXPECT_EQ(gm->LastClaimTime(), std::nullopt);
    EXPECT_EQ(Stored().lastClaimTime, "");
}

// ---- camera ----

TEST(CalcVertivalFOVTest, SquareScreenKeepsTheAngle) {
    for (float h : {1.0f, 30.0f, 45.0f, 60.0f, 90.0f, 120.0f})
        EXPECT_NEAR(GameManager::CalcVertivalFOV(h, 1), h, 1e-4f) << h;
}

// The values agree with 2 × atan(tan(h / 2) / aspect), in degrees. For 90 at 16:9, tan 45° is 1,
// divided by 1.778 gives 0.5625, and twice its arctangent of 29.36° is 58.72. A narrow screen
// widens the angle and a wide one reduces it.
TEST(CalcVertivalFOVTest, KnownAngles) {
    EXPECT_NEAR(GameManager::CalcVertivalFOV(30, 9.0f / 16.0f), 50.941975f, 1e-3f);
    EXPECT_NEAR(GameManager::CalcVertivalFOV(60, 9.0f / 16.0f), 91.492845f, 1e-3f);
    EXPECT_NEAR(GameManager::CalcVertivalFOV(90, 16.0f / 9.0f), 58.715507f, 1e-3f);
}

TEST_F(GameManagerTest, ZoomInRunsOnRealTimeAndStartsTheFight) {
    GameManager& gm = StartOnHost();
    world->GetTime().timeScale = 0;  // paused game: the move must still finish
    gm.ZoomInCamera();

    Steps(2);  // 0.5 s of the 0.7 s move
    EXPECT_FALSE(gm.IsGameplay());
    // The third frame brings real time to 0.75 s, past the end of the move. Only then does the
    // fight start and timeScale return to 1.
    Steps(1);
    EXPECT_TRUE(gm.IsGameplay());
    EXPECT_EQ(world->GetTime().timeScale, 1);
    engine::Vec3 at = gm.cam->Owner().GetTransform().Position();
    EXPECT_NEAR(at.x, 0, 1e-4f);
    EXPECT_NEAR(at.y, 30, 1e-4f);
    EXPECT_NEAR(at.z, -5, 1e-4f);
}

TEST_F(GameManagerTest, ZoomOutEndsTheFightAtOnce) {
    GameManager& gm = StartOnHost();
    gm.SetIsGameplay(true);
    gm.ZoomOutCamera();
    // Checked before any frame is stepped: the flag must fall in the call itself, not when the
    // camera arrives.
    EXPECT_FALSE(gm.IsGameplay());
    Steps(3);
    // After 0.75 s the move is over, and unlike the zoom in, its end must not start a fight.
    EXPECT_FALSE(gm.IsGameplay());
    EXPECT_NEAR(gm.cam->Owner().GetTransform().Position().y, 30, 1e-4f);
}

TEST_F(GameManagerTest, CameraDestroyedDuringAZoomEndsTheMove) {
    GameManager& gm = StartOnHost();
    gm.ZoomInCamera();
    world->Step(FRAME);
    world->Destroy(gm.cam->Owner());
    // With the frame before the destruction this makes 1.25 s, well past the 0.7 s of the move, so
    // a fight started at its end would show up below.
    Steps(4);  // the move must notice, not write through a dead transform
    EXPECT_FALSE(gm.cam.Alive());
    EXPECT_FALSE(gm.IsGameplay());
}

}  // namespace
}  // namespace game
