#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/core/UserData.h"

namespace game {

class LevelController;
class Tile;
class TroopPreview;

// Persistent properties over the save record: type, property name, record field.
// Every setter stores the whole record at once.
#define GAME_RECORD_PROPERTIES(X)                          \
    X(bool, Sound, sound)                                  \
    X(bool, Vibrate, vibrate)                              \
    X(bool, BGM, BGM)                                      \
    X(bool, Tutorial, tutorial)                            \
    X(bool, TutorialUpgrade, tutorialUpgrade)              \
    X(bool, TutorialMerge, tutorialMerge)                  \
    X(bool, TutorialBase, tutorialBase)                    \
    X(int, SkinUsed, skinUsed)                             \
    X(int, Level, level)                                   \
    X(int, LevelHorde, levelHorde)                         \
    X(int, Money, money)                                   \
    X(int, IdleTime, idleTime)                             \
    X(int, RV_SHOW, rv_show)                               \
    X(int, UpgradeDamage, upgradeDamage)                   \
    X(int, UpgradeReload, upgradeReload)                   \
    X(int, UpgradeBullet, upgradeBullet)                   \
    X(int, UpgradeDamageION, upgradeDamageION)             \
    X(int, UpgradeReloadION, upgradeReloadION)             \
    X(int, UpgradeBulletION, upgradeBulletION)             \
    X(int, UpgradeDamageAgent, upgradeDamageAgent)         \
    X(int, UpgradeReloadAgent, upgradeReloadAgent)         \
    X(int, UpgradeBulletAgent, upgradeBulletAgent)         \
    X(int, UpgradeDamageVIP, upgradeDamageVIP)             \
    X(int, UpgradeReloadVIP, upgradeReloadVIP)             \
    X(int, UpgradeBulletVIP, upgradeBulletVIP)             \
    X(int, UpgradeBarrack, upgradeBarrack)                 \
    X(int, UpgradeCommando, upgradeCommando)               \
    X(int, UpgradeArmory, upgradeArmory)                   \
    X(int, LatestGunnerType, latestGunnerType)             \
    X(int, LatestBomberType, latestBomberType)             \
    X(int, LatestSniperType, latestSniperType)             \
    X(int, LatestBazookaType, latestBazookaType)           \
    X(int, LatestTechnicianType, latestTechnicianType)     \
    X(int, LatestFlamethrowerType, latestFlamethrowerType) \
    X(std::string, OfflineTime, offlineTime)               \
    X(int, HighestKills, highestKills)                     \
    X(int, TotalBuy, totalBuy)

// Plain run-time values without persistence: type, property name, field.
#define GAME_RUN_PROPERTIES(X)                   \
    X(int, TempMoney, tempMoney)                 \
    X(bool, IsGameplay, isGameplay)              \
    X(int, TempKill, tempKill)                   \
    X(int, TempLevel, tempLevel)                 \
    X(int, NukeLevel, nukeLevel)                 \
    X(int, TempDmgUpgrade, tempDmgUpgrade)       \
    X(int, TempRldUpgrade, tempRldUpgrade)       \
    X(int, TempBltUpgrade, tempBltUpgrade)       \
    X(int, TempDmgMaxUpgrade, tempDmgMaxUpgrade) \
    X(int, TempRldMaxUpgrade, tempRldMaxUpgrade) \
    X(int, TempBltMaxUpgrade, tempBltMaxUpgrade) \
    X(float, NukeTimer, nukeTimer)               \
    X(float, HordeTimer, hordeTimer)             \
    X(float, Timer, timer)

// The hub of the game: save record, fight state and clocks, start-up sequence,
// idle payout and camera.
class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* TYPE_NAME = "GameManager";

#define GAME_DECLARE_RECORD(T, NAME, FIELD)   \
    T NAME() const { return userData.FIELD; } \
    void Set##NAME(T value);
    GAME_RECORD_PROPERTIES(GAME_DECLARE_RECORD)
#undef GAME_DECLARE_RECORD
#define GAME_DECLARE_RUN(T, NAME, FIELD) \
    T NAME() const { return FIELD; }     \
    void Set##NAME(T value) { FIELD = value; }
    GAME_RUN_PROPERTIES(GAME_DECLARE_RUN)
#undef GAME_DECLARE_RUN

    // The one way money changes: the balance stays in [0, INT_MAX], the record is stored
    // (joining the action's flush group when one is open) and the top panel shows it.
    void AddMoney(int64_t amount);
    // Takes `price` when the balance covers it; false (nothing taken) otherwise or when negative.
    bool Spend(int64_t price);

    // The instant of the last free reward, or none when never claimed.
    std::optional<engine::Instant> LastClaimTime() const;
    void SetLastClaimTime(std::optional<engine::Instant> value);

    // The start-up sequence; the UI manager's start-up runs it to its end.
    engine::Task Preload();
    // Vertical field of view in degrees for a horizontal one, in single precision.
    static float CalcVertivalFOV(float hFOVInDeg, float aspectRatio);
    // Waits `time` seconds of game time, then runs `action`; start it on this component.
    engine::Task Wait(std::function<void()> action, float time);
    // Loads the stage of the current level; callers run it to its end.
    engine::Task LoadLevel(bool next);
    // Refreshes the open and locked board tiles.
    void CheckTile();
    // Starts the win sequence of a normal level, stopping a running one first.
    void FinishGame();
    // Level + 1, stored.
    void AddLatestLevel();
    // Banks the running win once: Level + 1 and TempMoney owed to the player (PendingReward),
    // in one flush. The finish sequence calls it 0.5 s after the win screen shows, the
    // win screen's payout at once if a button comes first; later calls do nothing.
    void CommitWin();
    // Whether the win being finished has been banked.
    bool WinCommitted() const { return winCommitted; }
    // The amount the last CommitWin made owed, handed out once (0 afterwards).
    int TakeWinOwed() { return std::exchange(winOwed, 0); }
    // Stage number 1 to 4 of `level`.
    static int StageForLevel(int level);

    // The round rules; their logic lives in game/combat/RoundRules.
    void StartRound();
    void StartHordeRound();
    // Wins a normal round whose quota is met with no zombie left.
    void CheckWin();
    // A zombie reached the base.
    void Lose();
    // Whether the nuke button may be offered now.
    bool CanNuke() const;
    // The endless watcher that shows the nuke button; started by Preload.
    engine::Task CheckNuke();
    // The nuke button: a rewarded video, then every zombie on the field dies.
    void Nuke();
    // Share of the round's kill target still to go.
    float TimerLeft() const;

    // The board's roster (see game/board/Roster.h).
    // Places one troop (code -1: random) on the first free tile; false when the board is full.
    bool SummonCharacter(int unitType);
    bool CanSummonCharacter();
    // Summon, charge `price` and count the purchase in one flush; false (nothing charged)
    // when the money is short or the board full.
    bool BuyCharacter(int unitType, int price);
    // Survey: candidate types (1 or -1 per type), taken tiles (locked or occupied), any free tile.
    void CheckLatest(std::vector<int>& miniType, std::vector<bool>& isPlaced, bool& haveSlot);
    // Sells the troop on `tile` for its refund.
    void SellCharacter(Tile& tile);
    // Writes the board layout to the store and flushes it (with the rest of the action
    // when a flush group is open).
    void SaveCharacters();
    // Re-creates the saved troops on the tiles handed to the board.
    void LoadCharacters();
    void ZoomInCamera();
    void ZoomOutCamera();
    // The commander upgrade levels and maxima of the commander in use.
    void TakeUpgradeSnapshot();

    bool IsIdleEarning() const;
    int MaxEarning() const;
    int TotalEarning() const;
    // Seconds of time away that this start added to IdleTime (0 when none).
    int OfflineCredit() const { return offlineCredit; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void Reflect(engine::Reflector& r) override;

    bool DoneLoad() const { return doneLoad; }
    const UserData& Record() const { return userData; }
    UserData& MutableRecord() { return userData; }
    // Stores the whole record and flushes the store.
    void SaveRecord();

    // Placed in the scene.
    engine::Ref<engine::GameObject> bullet, bulletIon, bulletFlame;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> objectParent;
    std::vector<engine::Color> fogColor;
    float height = 30;
    std::vector<engine::Ref<engine::GameObject>> skins;
    engine::Ref<engine::GameObject> nuke;

    // Fight state set by the round rules.
    float timerSpawnner = 0;
    int totalZombie = 0;
    bool isHorde = false;

    engine::Ref<engine::GameObject> environment;
    engine::TaskHandle IFinishGame;
    engine::Ref<LevelController> levelController;

    // Board tile colours: 0 normal, 1 drag source, 2 merge candidate, 3 next tile to open.
    std::vector<engine::Color> padColor{
        {0.55f, 0.6f, 0.65f, 1}, {1, 0.85f, 0.3f, 1}, {0.35f, 0.9f, 0.4f, 1}, {0.85f, 0.3f, 0.3f, 1}};
    engine::Ref<TroopPreview> troopPreview;  // the model rig of the new-troop popup

private:
    void StampOfflineTime();
    void CreditOfflineTime();
    void TickIdlePayout();
    void FitCameraToScreen();
    engine::Task MoveCamera(engine::Vec3 target, float seconds, bool startsGameplay);
    engine::Task FinishSequence();

    UserData userData;
    float interval = 1;
    float fittedAspect = 0;  // the screen shape the camera's angle was last worked out for
    float nextPayoutTime = 0;
    bool doneLoad = false;
    bool winCommitted = true;  // no win is being finished
    int winOwed = 0;
    int offlineCredit = 0;

#define GAME_RUN_FIELD(T, NAME, FIELD) T FIELD{};
    GAME_RUN_PROPERTIES(GAME_RUN_FIELD)
#undef GAME_RUN_FIELD
};

}  // namespace game
