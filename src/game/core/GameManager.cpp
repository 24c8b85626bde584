#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/DateStamp.h"
#include "game/core/MDL.h"

namespace game {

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
int EarningRate(int level) {
    if (level <= 0) return 0;
    if (level == 1) return 5;
    if (level == 2) return 30;
    return 100 + 75 * (level - 3);
}

int64_t CapShare(int level) { return level <= 0 ? 0 : static_cast<int64_t>(level) * 25000 + 5000; }

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void GameManager::SaveRecord() {
    if (auto o = OwnerShared(); o && o->GetWorld()) userData.Save(o->GetWorld()->Prefs());
}

std::optional<engine::Instant> GameManager::LastClaimTime() const {
    if (userData.lastClaimTime.empty()) return std::nullopt;
    return DateStamp::ParseClaimText(userData.lastClaimTime);
}

void GameManager::SetLastClaimTime(std::optional<engine::Instant> value) {
    userData.lastClaimTime = value ? DateStamp::ClaimText(*value) : std::string();
    SaveRecord();
}

void GameManager::Awake() { interval = 1; }

void GameManager::Start() {
    if (auto c = cam.Lock()) c->fieldOfView = CalcVertivalFOV(height, c->Aspect());
}

float GameManager::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
    constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;
    float hRad = hFOVInDeg * DEG_TO_RAD;
    return 2.0f * std::atan(std::tan(hRad * 0.5f) / aspectRatio) * RAD_TO_DEG;
}

engine::Task GameManager::Preload() {
    engine::World& world = GetWorld();
    world.GetTime().targetFrameRate = 60;
    world.GetTime().multiTouchEnabled = false;
    world.GetTime().neverSleep = true;
    userData = UserData::Load(world.Prefs());
    if (TutorialBase() && (UpgradeArmory() != 0 || UpgradeBarrack() != 0 || UpgradeCommando() != 0))
        SetTutorialBase(false);
    TakeUpgradeSnapshot();
    CreditOfflineTime();
    StampOfflineTime();
    doneLoad = true;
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
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(GetWorld().Now() - *stamp).count();
    // A hostile or ancient stamp saturates instead of wrapping the counter.
    SetIdleTime(ClampToInt(static_cast<int64_t>(IdleTime()) + elapsed));
}

void GameManager::StampOfflineTime() { SetOfflineTime(DateStamp::OfflineText(GetWorld().Now())); }

void GameManager::Update() {
    float dt = GetWorld().GetTime().deltaTime;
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
    if (!(now > nextPayoutTime)) return;
    SetIdleTime(ClampToInt(static_cast<int64_t>(IdleTime()) + 1));
    if (static_cast<long long>(std::floor(nextPayoutTime)) % 4 == 0) StampOfflineTime();
    nextPayoutTime = static_cast<float>(now) + interval;
}

bool GameManager::IsIdleEarning() const {
    return userData.upgradeBarrack > 0 || userData.upgradeCommando > 0 || userData.upgradeArmory > 0;
}

int GameManager::MaxEarning() const {
    return ClampToInt(CapShare(userData.upgradeBarrack) + CapShare(userData.upgradeCommando) +
                      CapShare(userData.upgradeArmory));
}

int GameManager::TotalEarning() const {
    int64_t rate = static_cast<int64_t>(EarningRate(userData.upgradeArmory)) + EarningRate(userData.upgradeBarrack) +
                   EarningRate(userData.upgradeCommando);
    return ClampToInt(std::min<int64_t>(static_cast<int64_t>(userData.idleTime) * rate, MaxEarning()));
}

engine::Task GameManager::Wait(std::function<void()> action, float time) {
    co_await engine::WaitSeconds{time};
    if (action) action();
}

engine::Task GameManager::MoveCamera(engine::Vec3 target, float seconds, bool startsGameplay) {
    auto camera = cam.Lock();
    if (!camera) co_return;
    auto& t = camera->Owner().GetTransform();
    engine::Vec3 from = t.Position();
    double start = GetWorld().GetTime().realtimeSinceStartup;
    for (;;) {
        float k = static_cast<float>((GetWorld().GetTime().realtimeSinceStartup - start) / seconds);
        if (!cam.Alive()) co_return;
        k = engine::Clamp01(k);
        t.SetPosition(engine::Vec3::Lerp(from, target, k * (2 - k)));  // out-quad
        if (k >= 1) break;
        co_await engine::NextFrame{};
    }
    if (startsGameplay) {
        isGameplay = true;
        GetWorld().GetTime().timeScale = 1;
    }
}

engine::Task GameManager::LoadLevel(bool next) {
    (void)next;  // the stage always follows the current Level
    isGameplay = false;
    tempMoney = 0;
    tempKill = 0;
    co_await engine::NextPhysicsStep{};
}

void GameManager::CheckTile() {}

void GameManager::ZoomInCamera() { StartTask(MoveCamera({0, 30, -5}, 0.7f, true)); }

void GameManager::ZoomOutCamera() {
    isGameplay = false;
    StartTask(MoveCamera({0, 30, -5}, 0.7f, false));
}

void GameManager::OnApplicationQuit() {
    // The board layout is saved here once the board exists.
}

void GameManager::Reflect(engine::Reflector& r) {
#define GAME_REFLECT_RECORD(T, NAME, FIELD) \
    r.Property<T>(#NAME, [this] { return NAME(); }, [this](T v) { Set##NAME(v); });
    GAME_RECORD_PROPERTIES(GAME_REFLECT_RECORD)
#undef GAME_REFLECT_RECORD
#define GAME_REFLECT_RUN(T, NAME, FIELD) \
    r.Property<T>(#NAME, [this] { return NAME(); }, [this](T v) { Set##NAME(v); });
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
    r.Field("interval", interval);
    r.Field("nextPayoutTime", nextPayoutTime);
    r.Property<bool>("doneLoad", [this] { return doneLoad; });
    r.Property<bool>("IsIdleEarning", [this] { return IsIdleEarning(); });
    r.Property<int>("MaxEarning", [this] { return MaxEarning(); });
    r.Property<int>("TotalEarning", [this] { return TotalEarning(); });
    r.Method("ZoomInCamera", [this] { ZoomInCamera(); });
    r.Method("ZoomOutCamera", [this] { ZoomOutCamera(); });
    r.Method("TakeUpgradeSnapshot", [this] { TakeUpgradeSnapshot(); });
}

}  // namespace game
