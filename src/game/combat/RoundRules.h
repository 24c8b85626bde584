#pragma once
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

namespace game {

class GameManager;
class UIManager;

// The rules of one round, kept on GameManager: the start of a normal and of a
// horde round, the win check, the loss with its consolation pay, and the nuke
// that a rewarded video buys.
class RoundRules {
public:
    // High and far enough back that the spawn line at the road's far end sits
    // below the HUD row and the pad with its troops above the screen's bottom.
    static constexpr engine::Vec3 ROUND_CAMERA_POSITION{-0.5f, 46, 39};
    static constexpr engine::Vec3 ROUND_CAMERA_EULER{34, 180, 0};
    static constexpr float CAMERA_SECONDS = 0.5f;
    static constexpr int NUKE_MIN_ZOMBIES = 30;
    static constexpr int NUKE_MIN_ROUNDS = 2;  // normal rounds started since the last nuke
    static constexpr float NUKE_MIN_HORDE_SECONDS = 45;
    static constexpr float NUKE_CHECK_SECONDS = 2;
    static constexpr engine::Vec3 NUKE_DROP{0, 40, -40};
    static constexpr engine::Vec3 NUKE_GROUND{0, 0, -40};
    static constexpr float NUKE_FALL_SECONDS = 1;
    static constexpr const char* NUKE_EFFECT = "Nuke";
    static constexpr float NUKE_EFFECT_SECONDS = 5;
    static constexpr float NUKE_EFFECT_SIZE = 15;

    static void StartRound(GameManager& gm);
    static void StartHordeRound(GameManager& gm);
    // Wins a normal round once its quota is met and no zombie is left.
    static void CheckWin(GameManager& gm);
    // A zombie reached the base: the round stops and the loss or result screen comes.
    static void Lose(GameManager& gm);
    // What a lost normal round pays: `u` in [1, 1.2] scales the share of a
    // recruit's price; levels divisible by 15 add to `tempMoney` instead.
    static int ConsolationPay(int level, int totalBuy, float u, int tempMoney);
    static bool CanNuke(const GameManager& gm);
    // Every 2 s of game time shows or hides the nuke button; never ends.
    static engine::Task CheckNuke(GameManager& gm);
    // The nuke button: a rewarded video, then every living zombie dies.
    static void Nuke(GameManager& gm);
    // Whether a kill still counts (and, in a horde, pays): not once the round is won or
    // lost, when its result is decided and shown.
    static bool KillsCount(const GameManager& gm);
    // Share of the round's kill target still to go: 1 at the start, 0 at the target.
    static float TimerLeft(const GameManager& gm);

    // The scene's UI manager, without creating one.
    static UIManager* UI();
    // Redraws the horde kill counter.
    static void RefreshHordeKills();
    static void ShowNukeButton(bool show);

private:
    static void MoveCameraToField(GameManager& gm);
    static void ArmCommander(GameManager& gm);
    static void HideTilePads(GameManager& gm);
    static void HideBoard();
    static void NukeSucceeded(GameManager& gm);
    static void DropNuke(GameManager& gm);
    static void KillField(GameManager& gm);
};

}  // namespace game
