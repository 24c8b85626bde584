/*
 * Carries a round from its start to its verdict and keeps no state of its own: the counters live
 * on GameManager, while the stage's LevelController holds the quota, the clones and roundOver. A
 * start zeroes the living count, arms the commander and clears roundOver; the first win or loss
 * then sets it, and later verdicts on that stage stop there. A nuke goes from the button through a
 * rewarded video to KillField and then CheckWin, because the zombies must be counted out before a
 * win can be seen.
 */
#include "game/combat/RoundRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/board/TroopType.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/combat/Player.h"
#include "game/core/ClampToInt.h"
#include "game/core/GameManager.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/presentation/ParticleManager.h"
#include "game/services/AdsManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/UIGameplayHorde.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {
constexpr int BONUS_LEVEL_PERIOD = 15;  // every fifteenth level pays a bonus, won or lost

void RequestScreen(UISTATE state) {
    if (UIManager* ui = RoundRules::UI()) ui->UIState(state, 0, 0, 0);
}

// Empty when the UI manager or its top panel is not there, so callers lock the result before using
// it.
engine::Ref<engine::Button> NukeButton() {
    UIManager* ui = RoundRules::UI();
    auto panel = ui ? ui->uiTopPanel.Lock() : nullptr;
    return panel ? panel->nuke : engine::Ref<engine::Button>();
}
}  // namespace

UIManager* RoundRules::UI() { return UIManager::Find(); }

void RoundRules::RefreshHordeKills() {
    UIManager* ui = UI();
    if (auto hud = ui ? ui->uiGameplayHorde.Lock() : nullptr) hud->UpdateUI();
}

void RoundRules::ShowNukeButton(bool show) {
    if (auto button = NukeButton().Lock()) button->Owner().SetActive(show);
}

// NukeLevel rises with each normal start, so the second start after a nuke can earn the next one.
// The living count is zeroed here, so the round's zombies must be cloned after this call.
void RoundRules::StartRound(GameManager& gm) {
    GameEvents::RoundStart();
    gm.SetNukeLevel(gm.NukeLevel() + 1);
    MoveCameraToField(gm);
    ArmCommander(gm);
    gm.SetIsGameplay(true);
    gm.totalZombie = 0;
    gm.SetTimer(0);
    gm.isHorde = false;
    HideTilePads(gm);
}

// Leaves NukeLevel alone, since a horde earns its nuke by NukeTimer. It also sets canSpawn on the
// stage's spawners, which the free-running spawn step checks before it clones.
void RoundRules::StartHordeRound(GameManager& gm) {
    gm.SetNukeTimer(0);
    gm.SetHordeTimer(0);
    gm.SetTimer(0);
    gm.totalZombie = 0;
    MoveCameraToField(gm);
    ArmCommander(gm);
    gm.isHorde = true;
    gm.SetIsGameplay(true);
    HideTilePads(gm);
    if (LevelController* stage = gm.levelController.Get())
        for (auto& spawner : stage->spawnner)
            if (auto s = spawner.Lock()) s->canSpawn = true;
}

// Starts both tweens together and returns at once, so the round is already running while the
// camera travels.
void RoundRules::MoveCameraToField(GameManager& gm) {
    auto camera = gm.cam.Lock();
    if (!camera) return;
    engine::GameObject& object = camera->Owner();
    engine::tween::Move(object, ROUND_CAMERA_POSITION, CAMERA_SECONDS).SetEase(engine::EASE::LINEAR);
    engine::tween::Rotate(object, ROUND_CAMERA_EULER, CAMERA_SECONDS).SetEase(engine::EASE::LINEAR);
}

void RoundRules::ArmCommander(GameManager& gm) {
    LevelController* stage = gm.levelController.Get();
    Player* player = stage ? stage->player.Get() : nullptr;
    if (!player) return;
    if (auto label = player->ammo.Lock())
        if (engine::GameObject* holder = label->Owner().GetTransform().Parent()) holder->SetActive(true);
    // The order matters: the magazine is filled, its size is copied from the filled value, and
    // only then is the label written, so a magazine of 10 shows as 10/10.
    player->SetBullet();
    player->maxBullet = player->bullet;
    player->WriteAmmo();
}

// Both kinds of start come through here, which reopens the stage for a verdict. Without the reset
// of roundOver, CheckWin and Lose would return at once after an earlier round on the same stage.
void RoundRules::HideTilePads(GameManager& gm) {
    LevelController* stage = gm.levelController.Get();
    if (!stage) return;
    stage->roundOver = false;  // a fresh round on this stage
    for (auto& tile : stage->tiles) {
        auto t = tile.Lock();
        auto mesh = t ? t->meshRenderer.Lock() : nullptr;
        if (mesh) mesh->Owner().SetActive(false);
    }
}

// Leaves horde rounds alone. Every clone still in totalZombie blocks the win, mini-bosses
// included, because CloneZombie counts them as well.
void RoundRules::CheckWin(GameManager& gm) {
    LevelController* stage = gm.levelController.Get();
    if (gm.isHorde || gm.totalZombie > 0 || !stage) return;
    // A bomb still in the air may kill after the round was lost: that is no win.
    if (stage->roundOver) return;
    // Either enough kills or, in a counted round, all planned zombies sent. With maxSpawn and
    // currSpawn both at 17, an empty field wins even if TempKill stands at 16.
    const bool quotaMet =
        gm.TempKill() >= stage->maxSpawn || (stage->usingMaxSpawn && stage->currSpawn >= stage->maxSpawn);
    if (!quotaMet) return;
    // Set before the game is finished, so a second check for the same round stops at the guard
    // above.
    stage->roundOver = true;
    ShowNukeButton(false);
    gm.SetIsGameplay(false);
    FeedbackOverlay::WaveCleared();  // the moment before the win screen; it pays nothing
    gm.FinishGame();
}

// A horde updates its record if beaten and gets no consolation pay. A normal round stores its pay
// before asking for the lose screen, so the amount is in place when that screen opens.
void RoundRules::Lose(GameManager& gm) {
    LevelController* stage = gm.levelController.Get();
    // Two zombies may reach the base in the same step; the round is lost once.
    if (stage && stage->roundOver) return;
    if (stage) stage->roundOver = true;
    gm.SetIsGameplay(false);
    if (auto blast = stage ? stage->vfxExplode.Lock() : nullptr) blast->SetActive(true);
    HideBoard();
    if (gm.isHorde) {
        if (gm.HighestKills() < gm.TempKill()) gm.SetHighestKills(gm.TempKill());
        RequestScreen(UISTATE::RESULT);
        return;
    }
    const float u = gm.GetWorld().GetRandom().Range(1.0f, 1.2f);
    gm.SetTempMoney(ConsolationPay(gm.Level(), gm.TotalBuy(), u, gm.TempMoney()));
    RequestScreen(UISTATE::LOSE);
}

// Switches off the tile objects themselves, where HideTilePads switches off the objects that carry
// their meshes.
void RoundRules::HideBoard() {
    TileManager* board = TileManager::Instance();
    if (!board) return;
    for (int i = 0; i < BOARD_TILE_COUNT; ++i)
        if (Tile* tile = board->TileAt(i)) tile->Owner().SetActive(false);
}

// Sums run in 64 bits and are clamped at the end, so large inputs cannot overflow an int. On an
// ordinary level the result replaces tempMoney: totalBuy 3 gives (600 + 200) / 4 = 200, which u
// scales to between 200 and 240.
int RoundRules::ConsolationPay(int level, int totalBuy, float u, int tempMoney) {
    if (level % BONUS_LEVEL_PERIOD != 0) {
        const int64_t share = (200 * static_cast<int64_t>(totalBuy) + 200) / 4;
        return ClampToInt(static_cast<int64_t>(std::floor(u * static_cast<float>(share))));
    }
    // Integer division counts the full periods: level 30 gives (5000 * 2 + 5000) / 4 = 3750 on top
    // of tempMoney, and u plays no part.
    const int64_t bonus = (5000 * static_cast<int64_t>(level / BONUS_LEVEL_PERIOD) + 5000) / 4;
    return ClampToInt(static_cast<int64_t>(tempMoney) + bonus);
}

// The mode decides how a nuke is earned: by seconds in a horde, by rounds started otherwise. A
// ready video and enough living zombies are needed in both.
bool RoundRules::CanNuke(const GameManager& gm) {
    if (!gm.IsGameplay()) return false;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsRewardedVideoReady()) return false;
    const bool earned = gm.isHorde ? gm.NukeTimer() >= NUKE_MIN_HORDE_SECONDS : gm.NukeLevel() >= NUKE_MIN_ROUNDS;
    return earned && gm.totalZombie >= NUKE_MIN_ZOMBIES;
}

// The coroutine holds gm by reference across its waits, so it must not outlive the manager. The
// button is looked up anew each time, so a panel that appears later is still picked up.
engine::Task RoundRules::CheckNuke(GameManager& gm) {
    for (;;) {
        co_await engine::WaitSeconds{NUKE_CHECK_SECONDS};
        auto button = NukeButton().Lock();
        if (!button) continue;
        // A button shown during play stays until the round ends or a video fails.
        if (!button->Owner().ActiveInHierarchy() || !gm.IsGameplay()) button->Owner().SetActive(CanNuke(gm));
    }
}

void RoundRules::Nuke(GameManager& gm) {
    if (!gm.IsGameplay()) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    GameEvents::ButtonClick(ButtonName::NUKE);
    // The video ends on a later frame; the manager may be gone by then.
    std::weak_ptr<engine::Object> host = gm.weak_from_this();
    // The first callback runs the nuke. The second hides the button, after which CheckNuke decides
    // afresh whether to offer it.
    ads->ShowRewardedVideo(
        [host] {
            if (auto live = host.lock()) NukeSucceeded(static_cast<GameManager&>(*live));
        },
        [] { ShowNukeButton(false); });
}

// Zeroing NukeLevel makes normal rounds earn the next nuke again. The zombies die at once, while
// the bomb is still falling, and CheckWin comes last because it needs totalZombie already brought
// down.
void RoundRules::NukeSucceeded(GameManager& gm) {
    gm.SetNukeLevel(0);
    DropNuke(gm);
    KillField(gm);
    CheckWin(gm);
}

void RoundRules::DropNuke(GameManager& gm) {
    engine::World& world = gm.GetWorld();
    LevelController* stage = gm.levelController.Get();
    engine::Ref<engine::GameObject> parent = stage ? engine::Ref<engine::GameObject>(stage->OwnerShared()) : nullptr;
    // Captures the parent by value, because the blast normally runs a second later, when this
    // function's locals are gone.
    auto blast = [parent] {
        if (ParticleManager* particles = ParticleManager::Instance())
            particles->StartParticle(NUKE_EFFECT, NUKE_GROUND, NUKE_EFFECT_SECONDS, parent, NUKE_EFFECT_SIZE);
        CameraShake::ShakeCamera(CameraShake::NUKE_SECONDS, CameraShake::NUKE_AMPLITUDE);
    };
    auto bomb = gm.nuke.Lock();
    if (!bomb) {
        engine::Log::Warning("RoundRules: no nuke template, only the blast shows");
        blast();
        return;
    }
    auto falling = world.Instantiate(*bomb);
    falling->GetTransform().SetPosition(NUKE_DROP);
    engine::Ref<engine::GameObject> fallingRef = falling;
    engine::tween::MoveY(*falling, NUKE_GROUND.y, NUKE_FALL_SECONDS)
        .SetEase(engine::EASE::LINEAR)
        .OnComplete([fallingRef, blast] {
            // The bomb may have left the world before the tween completes, so it is destroyed only
            // while it still belongs to one.
            if (auto f = fallingRef.Lock(); f && f->GetWorld()) f->GetWorld()->Destroy(*f);
            blast();
        });
}

void RoundRules::KillField(GameManager& gm) {
    LevelController* stage = gm.levelController.Get();
    if (!stage) return;
    // The loop walks the stage's own list, so DieNuke must not add or remove entries; the list is
    // emptied only afterwards.
    for (auto& entry : stage->zombieList) {
        auto zombie = entry.Lock();
        Enemy* enemy = zombie ? zombie->GetComponent<Enemy>() : nullptr;
        if (!enemy || enemy->IsDead()) continue;  // removed, or already in its death animation
        const bool counts = KillsCount(gm);       // a video may end after the round was lost
        enemy->DieNuke();
        if (counts) gm.SetTempKill(gm.TempKill() + 1);
        // Taken off even when the kill does not count, so that the living count still follows the
        // field.
        gm.totalZombie -= 1;
    }
    stage->zombieList.clear();
    if (gm.isHorde) RefreshHordeKills();  // each DieNuke drew the counter before its own kill counted
}

// Without a stage there is no verdict to respect, so the kill counts.
bool RoundRules::KillsCount(const GameManager& gm) {
    const LevelController* stage = gm.levelController.Get();
    return !stage || !stage->roundOver;
}

// With maxSpawn 20 and 5 kills this gives 15 / 20 = 0.75. Returning 1 for a zero quota avoids the
// division by zero, and kills beyond the quota would make the share negative.
float RoundRules::TimerLeft(const GameManager& gm) {
    const LevelController* stage = gm.levelController.Get();
    if (!stage || stage->maxSpawn == 0) return 1;
    return static_cast<float>(stage->maxSpawn - gm.TempKill()) / static_cast<float>(stage->maxSpawn);
}

}  // namespace game
