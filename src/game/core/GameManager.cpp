/*
 * Holds the saved record and the state of the current run, and hands fights and board changes on
 * to RoundRules, BoardRules and Roster. Preload reads the record, settles the time spent away and
 * then builds the stage through LoadLevel; idle time is not paid before it sets doneLoad. A win
 * passes from FinishGame through FinishSequence to CommitWin, with tempMoney carrying the reward
 * and winCommitted keeping it from being booked twice. Stage loading, camera moves and the win
 * sequence are coroutines, so other code runs between their steps.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/board/BoardCamera.h"
#include "game/board/BoardRules.h"
#include "game/board/Roster.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/RoundRules.h"
#include "game/core/ClampToInt.h"
#include "game/core/Const.h"
#include "game/core/DateStamp.h"
#include "game/core/MDL.h"
#include "game/core/PendingReward.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"

namespace game {

// Each generated setter saves the whole record at once. Code that writes userData directly has to
// call SaveRecord itself, as SetLastClaimTime does.
#define GAME_DEFINE_RECORD(T, NAME, FIELD) \
    void GameManager::Set##NAME(T value) { \
        userData.FIELD = value;            \
        SaveRecord();                      \
    }
GAME_RECORD_PROPERTIES(GAME_DEFINE_RECORD)
#undef GAME_DEFINE_RECORD

namespace {
// Earning rate of a base building per second. Levels above 3 keep rising by 75
// a level, so an upgrade never lowers the income.
int64_t EarningRate(int level) {
    if (level <= 0) return 0;
    if (level == 1) return 5;
    if (level == 2) return 30;
    // Level 3 gives 100, level 4 gives 175 and level 5 gives 250.
    return 100 + 75 * (static_cast<int64_t>(level) - 3);  // a hostile level must not overflow
}

// The most one building adds to the cap: 30000 at level 1, 55000 at level 2, nothing while it is
// not built.
int64_t CapShare(int level) { return level <= 0 ? 0 : static_cast<int64_t>(level) * 25000 + 5000; }

// `rate` >= 0; a product past 64 bits saturates instead of wrapping.
int64_t SaturatingProduct(int64_t count, int64_t rate) {
    if (rate == 0) return 0;
    // The limit is divided instead of the product tested, because a signed overflow would already
    // be undefined behaviour. The zero test above keeps the division valid.
    if (count > std::numeric_limits<int64_t>::max() / rate) return std::numeric_limits<int64_t>::max();
    if (count < std::numeric_limits<int64_t>::min() / rate) return std::numeric_limits<int64_t>::min();
    return count * rate;
}

}  // namespace

void GameManager::SaveRecord() {
    // Without an owner or a world the change stays in memory and nothing is written.
    if (auto o = OwnerShared(); o && o->GetWorld()) userData.Save(o->GetWorld()->Prefs());
}

void GameManager::AddMoney(int64_t amount) {
    // The balance is held between 0 and the int maximum: 50 with an amount of -80 ends at 0, not
    // at -30.
    SetMoney(static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(Money()) + amount, 0, std::numeric_limits<int>::max())));
    if (auto o = OwnerShared(); o && o->GetWorld())
        if (auto* ui = UIManager::Find(o->GetWorld())) ui->UpdateTopPanel();
}

bool GameManager::Spend(int64_t price) {
    // The balance must be checked before AddMoney, which stops at zero and would let a price of 80
    // pass with only 50 in hand.
    if (price < 0 || Money() < price) return false;  // a negative price would be a gift
    AddMoney(-price);
    return true;
}

std::optional<engine::Instant> GameManager::LastClaimTime() const {
    if (userData.lastClaimTime.empty()) return std::nullopt;
    return DateStamp::ParseClaimText(userData.lastClaimTime);
}

void GameManager::SetLastClaimTime(std::optional<engine::Instant> value) {
    // The text keeps whole seconds, so the time read back can be up to a second earlier than the
    // one stored.
    userData.lastClaimTime = value ? DateStamp::ClaimText(*value) : std::string();
    SaveRecord();
}

void GameManager::Awake() { interval = 1; }

void GameManager::Start() { FitCameraToScreen(); }

// The horizontal angle is the one kept: a taller screen (a resized window, a tall
// phone, a turned one) sees more above and below and the same width of the board.
void GameManager::FitCameraToScreen() {
    auto c = cam.Lock();
    // The angle is worked out again only when the aspect changes; a new `height` alone has no
    // effect until then.
    if (!c || c->Aspect() == fittedAspect) return;
    fittedAspect = c->Aspect();
    // Despite its name, `height` is passed as the horizontal angle in degrees.
    c->fieldOfView = CalcVertivalFOV(height, fittedAspect);
}

float GameManager::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
    constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;
    float hRad = hFOVInDeg * DEG_TO_RAD;
    // For a horizontal angle of 90 degrees, an aspect of 1 gives 90 vertically, an aspect of 2
    // about 53 and an aspect of 0.5 about 127. The aspect must not be zero.
    return 2.0f * std::atan(std::tan(hRad * 0.5f) / aspectRatio) * RAD_TO_DEG;
}

engine::Task GameManager::Preload() {
    engine::World& world = GetWorld();
    world.GetTime().targetFrameRate = 60;
    world.GetTime().multiTouchEnabled = false;
    world.GetTime().neverSleep = true;
    // Replaces the whole record, so it has to come before the steps below that read or change it,
    // the pending reward included.
    userData = UserData::Load(world.Prefs());
    PendingReward::PayOnStart(*this);
    if (TutorialBase() && (UpgradeArmory() != 0 || UpgradeBarrack() != 0 || UpgradeCommando() != 0))
        SetTutorialBase(false);
    TakeUpgradeSnapshot();
    // The credit is measured from the old stamp, so it must be taken before StampOfflineTime
    // overwrites that stamp with the present.
    CreditOfflineTime();
    StampOfflineTime();
    // Set before the stage is built, so idle time is already paid while LoadLevel waits.
    doneLoad = true;
    co_await LoadLevel(false);
    StartTask(CheckNuke());
    co_await engine::NextPhysicsStep{};
}

void GameManager::TakeUpgradeSnapshot() {
    struct Row {
        int dmg, rld, blt, maxDmg, maxRld, maxBlt;
    };
    const UserData& u = userData;
    Row row{0, 0, 0, 0, 0, 0};
    switch (u.skinUsed) {
        case 0: row = {u.upgradeDamage, u.upgradeReload, u.upgradeBullet, 26, 25, 11}; break;
        case 1: row = {u.upgradeDamageION, u.upgradeReloadION, u.upgradeBulletION, 26, 25, 11}; break;
        case 2: row = {u.upgradeDamageAgent, u.upgradeReloadAgent, u.upgradeBulletAgent, 26, 25, 11}; break;
        case 3: row = {u.upgradeDamageVIP, u.upgradeReloadVIP, u.upgradeBulletVIP, 16, 25, 21}; break;
        // An unknown skin keeps the row of zeros, so its levels and its maxima all read 0.
        default: break;
    }
    tempDmgUpgrade = row.dmg;
    tempRldUpgrade = row.rld;
    tempBltUpgrade = row.blt;
    tempDmgMaxUpgrade = row.maxDmg;
    tempRldMaxUpgrade = row.maxRld;
    tempBltMaxUpgrade = row.maxBlt;
}

void GameManager::CreditOfflineTime() {
    if (!IsIdleEarning() || OfflineTime().empty()) return;
    auto stamp = DateStamp::ParseOfflineText(OfflineTime());
    if (!stamp) {
        MDL::LogWarning("Offline stamp unreadable, no offline credit: " + OfflineTime());
        return;
    }
    // Whole seconds, with the rest dropped. The count is negative when the clock now stands before
    // the stamp, and IdleTime then goes down.
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(GetWorld().Now() - *stamp).count();
    // A hostile or ancient stamp saturates instead of wrapping the counter.
    const int before = IdleTime();
    SetIdleTime(ClampToInt(static_cast<int64_t>(before) + elapsed));
    // Taken from the change that really happened: with IdleTime 10 below the int maximum, an
    // absence of 100 seconds is reported as 10.
    offlineCredit = ClampToInt(static_cast<int64_t>(IdleTime()) - before);
}

void GameManager::StampOfflineTime() { SetOfflineTime(DateStamp::OfflineText(GetWorld().Now())); }

void GameManager::Update() {
    FitCameraToScreen();
    float dt = GetWorld().GetTime().deltaTime;
    // The round's timers stand still outside play, while the idle payout below goes on in the
    // menus too.
    if (isGameplay) {
        timerSpawnner -= dt;
        nukeTimer += dt;
        hordeTimer += dt;
        timer += dt;
    }
    TickIdlePayout();
}

void GameManager::TickIdlePayout() {
    if (!doneLoad || !IsIdleEarning()) return;
    double now = GetWorld().GetTime().time;
    // At most one payout a frame; a long frame is not made up for, since the next payout is
    // counted from now.
    if (!(now > nextPayoutTime)) return;
    SetIdleTime(ClampToInt(static_cast<int64_t>(IdleTime()) + 1));
    // The base panel judges the menus' base badges too, base open or not.
    if (auto* ui = UIManager::Find(&GetWorld()))
        if (auto base = ui->uiBase.Lock()) base->UpdateUI();
    // Reads the payout time that has just passed, so it must stay above the line that replaces it.
    // With an interval of 1 this stamps about every fourth payout; a step from 7.99 to 9.01 passes
    // over 8 and skips one.
    if (static_cast<long long>(std::floor(nextPayoutTime)) % 4 == 0) StampOfflineTime();
    nextPayoutTime = static_cast<float>(now) + interval;
}

bool GameManager::IsIdleEarning() const {
    return userData.upgradeBarrack > 0 || userData.upgradeCommando > 0 || userData.upgradeArmory > 0;
}

int GameManager::MaxEarning() const {
    // Levels 1, 2 and 0 give 30000 + 55000 + 0 = 85000. The sum is taken in 64 bits and only then
    // brought back to int.
    return ClampToInt(CapShare(userData.upgradeBarrack) + CapShare(userData.upgradeCommando) +
                      CapShare(userData.upgradeArmory));
}

int GameManager::TotalEarning() const {
    // Levels 1, 2 and 0 earn 5 + 30 = 35 a second: 100 seconds hold 3500, and the cap of 85000 is
    // reached after about 2429 seconds. The sum is never negative, as SaturatingProduct requires.
    int64_t rate = EarningRate(userData.upgradeArmory) + EarningRate(userData.upgradeBarrack) +
                   EarningRate(userData.upgradeCommando);
    // A clock set back leaves IdleTime negative; the base then holds nothing, never a debt.
    return ClampToInt(std::clamp<int64_t>(SaturatingProduct(userData.idleTime, rate), 0, MaxEarning()));
}

// The action is a copy held in the coroutine's frame, so the caller's own may be gone when the
// wait ends.
engine::Task GameManager::Wait(std::function<void()> action, float time) {
    co_await engine::WaitSeconds{time};
    if (action) action();
}

engine::Task GameManager::MoveCamera(engine::Vec3 target, float seconds, bool startsGameplay) {
    // The camera is looked up again every frame: holding it across waits would keep a
    // destroyed camera alive and its transform dangling.
    auto cameraObject = [this] {
        auto camera = cam.Lock();
        return camera ? camera->OwnerShared() : nullptr;
    };
    auto object = cameraObject();
    if (!object) co_return;
    const engine::Vec3 from = object->GetTransform().Position();
    // Measured in real time, so the move also advances while the time scale is 0.
    double start = GetWorld().GetTime().realtimeSinceStartup;
    for (;;) {
        // `seconds` is a divisor and has to be above zero.
        float k = engine::Clamp01(static_cast<float>((GetWorld().GetTime().realtimeSinceStartup - start) / seconds));
        object = cameraObject();
        if (!object) co_return;
        // The move starts fast and slows down: halfway through the time, k = 0.5 gives 0.75 of the
        // way. At k = 1 the factor is exactly 1, so the last pass lands on the target before the
        // loop ends.
        object->GetTransform().SetPosition(engine::Vec3::Lerp(from, target, k * (2 - k)));  // out-quad
        object.reset();                                                                     // not held across the wait
        if (k >= 1) break;
        co_await engine::NextFrame{};
    }
    // Play starts only after the full move; when the camera disappears on the way, the coroutine
    // has already returned.
    if (startsGameplay) {
        isGameplay = true;
        GetWorld().GetTime().timeScale = 1;
    }
}

engine::Task GameManager::LoadLevel(bool next) {
    (void)next;  // the stage always follows the current Level
    isGameplay = false;
    // CommitWin reads tempMoney, so a win has to be committed before the next stage is loaded.
    tempMoney = 0;
    tempKill = 0;
    engine::World& world = GetWorld();
    // The old stage goes first. When there is none, an empty placeholder stands in as the
    // environment and is destroyed after the wait.
    if (auto stage = levelController.Lock())
        world.Destroy(stage->Owner());
    else
        environment = world.CreateObject("Environment");
    co_await engine::NextPhysicsStep{};

    if (auto old = environment.Lock()) world.Destroy(*old);
    tempLevel = StageForLevel(Level());
    const std::string path = Const::STAGE_PATH + std::to_string(tempLevel);
    MDL::LogWarning(path);
    if (auto camera = cam.Lock()) {
        auto& t = camera->Owner().GetTransform();
        t.SetPosition(BoardCamera::POSITION);
        t.SetEulerAngles(BoardCamera::EULER);
    }
    // Without a template the stage stays null: the error is logged, levelController is cleared and
    // loading still runs to its end.
    auto prefab = world.Resources().Load(path).prefab;
    auto parent = objectParent.Lock();
    std::shared_ptr<engine::GameObject> stage = prefab ? world.Instantiate(*prefab, parent.get()) : nullptr;
    if (!stage) engine::Log::Error("No stage template at " + path);
    environment = stage;
    co_await engine::NextPhysicsStep{};

    // The controller is stored and initialised before CheckTile runs, a physics step after the
    // stage was created.
    levelController = stage ? stage->GetComponentShared<LevelController>() : nullptr;
    if (auto controller = levelController.Lock()) controller->Init();
    CheckTile();
    co_await engine::NextPhysicsStep{};
}

int GameManager::StageForLevel(int level) {
    if (level <= 15) return 1;
    if (level <= 35) return 2;
    if (level <= 65) return 3;
    if (level <= 160) return 4;
    // Past 160 the four stages repeat in blocks of 40 levels.
    float inCycle = static_cast<float>((level - 1) % 160 + 1);
    // Level 161 maps to 1 and gives stage 1, level 200 maps to 40 and is still stage 1, level 201
    // gives stage 2, and level 320 maps to 160 and gives stage 4.
    return static_cast<int>(std::ceil(inCycle / 40.0f));
}

void GameManager::FinishGame() {
    // A sequence still running is stopped before the flags are cleared, so it cannot commit a
    // second win next to the new one.
    if (IFinishGame.Running()) StopTask(IFinishGame);
    winCommitted = false;
    winOwed = 0;
    IFinishGame = StartTask(FinishSequence());
}

engine::Task GameManager::FinishSequence() {
    // Read before the waits, because CommitWin raises the level and the reward belongs to the one
    // just finished.
    const int level = Level();
    const int bought = TotalBuy();
    const float u = GetWorld().GetRandom().Range(1.0f, 1.2f);
    // With 3 bought the price is 800, and the random factor brings the reward to between 800 and
    // 960. The upper bound below is the largest float under 2^31; the int maximum itself would
    // round up past the range.
    const float price = static_cast<float>(200 * static_cast<int64_t>(bought) + 200);
    // In 64 bits and held in range: a save near the int maximum must not wrap the reward.
    int64_t reward = static_cast<int64_t>(std::clamp(std::floor(u * price), 0.0f, 2147483520.0f));
    // Every fifteenth level adds a bonus: 10000 at level 15, 15000 at level 30.
    if (level % 15 == 0) reward += static_cast<int64_t>(level / 15) * 5000 + 5000;
    tempMoney = ClampToInt(reward);
    if (AdsManager* ads = AdsManager::Instance()) ads->SendLevelEndAttribution(level);
    co_await engine::WaitSeconds{3.5f};
    if (auto* ui = UIManager::Find(&GetWorld())) ui->UIState(UISTATE::WIN, 0);
    co_await engine::WaitSeconds{0.5f};
    // Does nothing when CommitWin was already called during the waits, which its reflected method
    // allows.
    CommitWin();
}

void GameManager::AddLatestLevel() {
    if (Level() < std::numeric_limits<int>::max()) SetLevel(Level() + 1);
}

void GameManager::CommitWin() {
    if (winCommitted) return;
    winCommitted = true;
    // Lives until the end of the function, so the owed reward and the raised level fall into the
    // same group of writes.
    engine::FlushGroup oneWrite(GetWorld().Prefs());
    PendingReward::Owe(*this, tempMoney);
    winOwed = std::max(0, tempMoney);
    AddLatestLevel();
}

void GameManager::StartRound() { RoundRules::StartRound(*this); }
void GameManager::StartHordeRound() { RoundRules::StartHordeRound(*this); }
void GameManager::CheckWin() { RoundRules::CheckWin(*this); }
void GameManager::Lose() { RoundRules::Lose(*this); }
bool GameManager::CanNuke() const { return RoundRules::CanNuke(*this); }
engine::Task GameManager::CheckNuke() { return RoundRules::CheckNuke(*this); }
void GameManager::Nuke() { RoundRules::Nuke(*this); }
float GameManager::TimerLeft() const { return RoundRules::TimerLeft(*this); }

void GameManager::CheckTile() { BoardRules::ApplyOpenTiles(*this); }

bool GameManager::SummonCharacter(int unitType) { return Roster(*this).Summon(unitType); }

bool GameManager::BuyCharacter(int unitType, int price) { return Roster(*this).Buy(unitType, price); }

bool GameManager::CanSummonCharacter() { return Roster(*this).Survey().haveSlot; }

void GameManager::CheckLatest(std::vector<int>& miniType, std::vector<bool>& isPlaced, bool& haveSlot) {
    BoardSurvey survey = Roster(*this).Survey();
    miniType.assign(survey.miniType.begin(), survey.miniType.end());
    isPlaced.assign(survey.isPlaced.begin(), survey.isPlaced.end());
    haveSlot = survey.haveSlot;
}

void GameManager::SellCharacter(Tile& tile) { Roster(*this).Sell(tile); }

void GameManager::SaveCharacters() { Roster(*this).Save(); }

void GameManager::LoadCharacters() { Roster(*this).Load(); }

void GameManager::ZoomInCamera() { StartTask(MoveCamera({0, 30, -5}, 0.7f, true)); }

void GameManager::ZoomOutCamera() {
    // Play stops at once here, while ZoomInCamera starts it only when the move is over. Both move
    // the camera to the same point.
    isGameplay = false;
    StartTask(MoveCamera({0, 30, -5}, 0.7f, false));
}

void GameManager::OnApplicationQuit() {
    TileManager* board = TileManager::Instance();
    // With no board or no tiles nothing is saved, so quitting before the board exists does not
    // replace the stored troops with an empty set.
    if (board && !board->tiles.empty()) SaveCharacters();
}

void GameManager::Reflect(engine::Reflector& r) {
#define GAME_REFLECT_RECORD(T, NAME, FIELD) \
    r.Property<T>(                          \
        #NAME, [this] { return NAME(); }, [this](T v) { Set##NAME(v); });
    // Writing one of these properties goes through its setter, so a change made by reflection is
    // saved like any other.
    GAME_RECORD_PROPERTIES(GAME_REFLECT_RECORD)
#undef GAME_REFLECT_RECORD
#define GAME_REFLECT_RUN(T, NAME, FIELD) \
    r.Property<T>(                       \
        #NAME, [this] { return NAME(); }, [this](T v) { Set##NAME(v); });
    GAME_RUN_PROPERTIES(GAME_REFLECT_RUN)
#undef GAME_REFLECT_RUN
    r.Property<std::string>("LastClaimTime", [this] { return userData.lastClaimTime; });
    r.Field("bullet", bullet);
    r.Field("bulletIon", bulletIon);
    r.Field("bulletFlame", bulletFlame);
    r.Field("cam", cam);
    r.Field("objectParent", objectParent);
    r.Field("height", height);
    r.Refs("skins", skins);
    r.Field("nuke", nuke);
    r.Field("timerSpawnner", timerSpawnner);
    r.Field("totalZombie", totalZombie);
    r.Field("isHorde", isHorde);
    r.Field("environment", environment);
    r.Field("levelController", levelController);
    r.Field("troopPreview", troopPreview);
    r.Method("CheckTile", [this] { CheckTile(); });
    r.Method("SaveCharacters", [this] { SaveCharacters(); });
    // Registered with a getter alone, like the other derived values below, because it is computed
    // and not meant to be set from outside.
    r.Property<int>("OfflineCredit", [this] { return OfflineCredit(); });
    r.Method("FinishGame", [this] { FinishGame(); });
    r.Method("AddLatestLevel", [this] { AddLatestLevel(); });
    r.Method("CommitWin", [this] { CommitWin(); });
    r.Property<bool>("WinCommitted", [this] { return winCommitted; });
    r.Method("StartRound", [this] { StartRound(); });
    r.Method("StartHordeRound", [this] { StartHordeRound(); });
    r.Method("CheckWin", [this] { CheckWin(); });
    r.Method("Lose", [this] { Lose(); });
    r.Method("Nuke", [this] { Nuke(); });
    r.Property<bool>("CanNuke", [this] { return CanNuke(); });
    r.Property<float>("TimerLeft", [this] { return TimerLeft(); });
    r.Field("interval", interval);
    r.Field("nextPayoutTime", nextPayoutTime);
    r.Property<bool>("doneLoad", [this] { return doneLoad; });
    r.Property<bool>("IsIdleEarning", [this] { return IsIdleEarning(); });
    r.Property<int>("MaxEarning", [this] { return MaxEarning(); });
    r.Property<int>("TotalEarning", [this] { return TotalEarning(); });
    r.Method("ZoomInCamera", [this] { ZoomInCamera(); });
    r.Method("ZoomOutCamera", [this] { ZoomOutCamera(); });
    r.Method("TakeUpgradeSnapshot", [this] { TakeUpgradeSnapshot(); });
    r.Method("StampOfflineTime", [this] { StampOfflineTime(); });
}

}  // namespace game
