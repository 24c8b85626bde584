// The soak: the autoplay bot plays game minutes headless (OUTPOST_SOAK_MINUTES,
// 10 by default) through every screen it can reach, normal and horde rounds,
// while the invariants are checked every game minute and after every drop, and
// the memory in use may grow only so much.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"
#include "soak/LoadInvariants.h"
#include "soak/LoadRun.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTPOST_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OUTPOST_SOAK_ASAN 1
#endif

#ifndef OUTPOST_SOAK_DEFAULT_MINUTES
#define OUTPOST_SOAK_DEFAULT_MINUTES 10
#endif

namespace load {
namespace {

constexpr uint64_t SEED = 7;
// Frames a second of the soak's game (OUTPOST_SOAK_FPS): fewer frames for the same
// game minutes keep the suite quick; every physics step of 0.02 s still runs, and
// the monkey plays at the usual sixty.
constexpr int DEFAULT_FPS = 10;
constexpr double MINUTE = 60;
constexpr size_t MAX_FAILURES = 20;
constexpr int OVERLAY_EVERY =
    15;  // frames between two looks for the overlays  // past this the soak stops: the rest would repeat the same fault
constexpr long long MIB = 1024 * 1024;
#ifdef OUTPOST_SOAK_ASAN
// AddressSanitizer keeps freed blocks in quarantine (256 MiB by default) before reuse.
constexpr long long GROWTH_BOUND = 320 * MIB;
#else
constexpr long long GROWTH_BOUND = 48 * MIB;
#endif

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 && value < 100000 ? static_cast<int>(value) : fallback;
}

// What the soak saw and what broke, as it plays.
class SoakWatch {
public:
    void OnFrame(engine::World& world) {
        engine::World::Scope scope(world);
        Look(world);
        auto ui = std::static_pointer_cast<game::UIManager>(uiManager.lock());
        auto gm = std::static_pointer_cast<game::GameManager>(gameManager.lock());
        if (ui && ui->StartupFinished()) states.insert(ui->currState);
        if (ui && ++frames % OVERLAY_EVERY == 0) LookForOverlays(world, *ui);
        if (gm && (gm->Money() < 0 || gm->TempMoney() < 0)) {
            if (auto money = LoadInvariants::MoneyNotNegative(world)) Fail(world, *money);
        }
        const double now = world.GetTime().time;
        if (now < nextCheck) return;
        nextCheck = now + MINUTE;
        minutesChecked++;
        for (const std::string& broken : LoadInvariants::CheckAll(world)) Fail(world, broken);
        for (const std::string& error : LoadInvariants::TakeLogErrors()) Fail(world, "log error: " + error);
    }

    // Every `drag` ends in a drop (or in nothing when the pointer could not get there).
    void AfterCommand(engine::World& world, std::string_view line) {
        if (line.rfind("drag", 0) != 0) return;
        if (auto broken = LoadInvariants::SavedBoardMatchesLive(world))
            Fail(world, "after '" + std::string(line) + "': " + *broken);
    }

    void Fail(engine::World& world, const std::string& what) {
        failures.push_back("at " + std::to_string(world.GetTime().time) + " s of game time: " + what);
    }

    // A new run's game time starts again from zero.
    void Restart() {
        nextCheck = MINUTE;
        lookedIn = nullptr;
    }

    std::vector<std::string> failures;
    std::set<game::UISTATE> states;
    bool sawPause = false;
    int minutesChecked = 0;

private:
    // The settings panel and the pause dialog show over a state without changing it.
    void LookForOverlays(engine::World& world, game::UIManager& ui) {
        if (auto settings = ui.settings.Lock(); settings && settings->ActiveInHierarchy())
            states.insert(game::UISTATE::SETTINGS);
        if (world.FindObjectOfType<game::UIPause>(false)) sawPause = true;
    }

    // The managers are looked up once per world (a restart makes a new one), not every frame.
    void Look(engine::World& world) {
        if (&world == lookedIn && !uiManager.expired() && !gameManager.expired()) return;
        lookedIn = &world;
        auto* ui = world.FindObjectOfType<game::UIManager>(true);
        auto* gm = world.FindObjectOfType<game::GameManager>(true);
        uiManager = ui ? ui->weak_from_this() : std::weak_ptr<engine::Object>();
        gameManager = gm ? gm->weak_from_this() : std::weak_ptr<engine::Object>();
    }

    double nextCheck = MINUTE;
    long long frames = 0;
    const engine::World* lookedIn = nullptr;
    std::weak_ptr<engine::Object> uiManager, gameManager;
};

// The screens outside the rounds that the bot's spending does not pass through.
void TourScreens(app::Autoplay& bot) {
    if (bot.Try("press uiTopPanel.settings")) {
        bot.Try("until shown uiSettings timeout 5");
        bot.Try("frames 30");
        bot.Try("press uiSettings.accept");
    }
    bot.ReachMenu();
    bot.Try("key escape");
    if (bot.Try("until state LEAVE timeout 5")) bot.Try("press uiLeave.cancel");
    bot.ReachMenu();
    for (const char* button : {"uiMenu.upgrade", "uiMenu.armyBase[0]", "uiMenu.buyTroop", "uiMenu.shop"}) {
        if (!bot.Try(std::string("press ") + button)) continue;
        bot.Try("until UIManager.raycast == hidden timeout 5");
        bot.Try("frames 60");
        bot.ReachMenu();
    }
}

std::string Joined(const std::set<game::UISTATE>& states) {
    std::string text;
    for (game::UISTATE state : states)
        text += (text.empty() ? "" : " ") +
                engine::EnumValue{static_cast<int>(state), engine::EnumNames<game::UISTATE>::NAMES}.Name();
    return text;
}

struct Phase {
    const char* name;
    SaveStart save;
    double minutes;
};

// Plays one phase on a run of its own; what it saw goes to `watch`, its memory figures to the output.
void PlayPhase(const Phase& phase, int fps, SoakWatch& watch) {
    LoadRun run(SEED, 1.0 / std::clamp(fps, 3, 240));
    run.WriteSave(phase.save);
    ASSERT_TRUE(run.Start()) << phase.name << ": the game did not start";
    watch.Restart();
    run.onFrame = [&watch](engine::World& world) { watch.OnFrame(world); };
    app::AutoplayOptions options;
    options.hordeEvery = 2;
    options.useNuke = true;
    options.pauseEvery = 3;
    app::Autoplay bot(run, options);
    bot.afterCommand = [&](std::string_view line) { watch.AfterCommand(run.GetWorld(), line); };

    const long long startBytes = LoadInvariants::ResidentBytes();
    long long warmBytes = 0;
    int rounds = 0;
    while (run.GetWorld().GetTime().time < phase.minutes * MINUTE && watch.failures.size() < MAX_FAILURES) {
        std::vector<app::RoundReport> played = bot.Play(1, [&phase](const app::RoundReport& r) {
            std::cout << phase.name << ": " << app::Autoplay::Describe(r) << std::endl;
        });
        if (played.empty()) {
            watch.Fail(run.GetWorld(), "the bot could not play a round (state " +
                                           bot.Get("UIManager.settledState").value_or("?") + ")");
            break;
        }
        rounds += static_cast<int>(played.size());
        if (rounds % 3 == 1) TourScreens(bot);
        // By now every screen has been built once: growth from here on is what a long session adds.
        if (warmBytes == 0) warmBytes = LoadInvariants::ResidentBytes();
    }
    for (const std::string& broken : LoadInvariants::CheckAll(run.GetWorld())) watch.Fail(run.GetWorld(), broken);
    const long long endBytes = LoadInvariants::ResidentBytes();
    std::cout << phase.name << ": " << rounds << " rounds in " << run.GetWorld().GetTime().time
              << " s of game time; resident memory " << startBytes / MIB << " MiB at start, " << warmBytes / MIB
              << " MiB after the first round, " << endBytes / MIB << " MiB at the end" << std::endl;
    if (warmBytes > 0) {
        EXPECT_LE(endBytes - warmBytes, GROWTH_BOUND) << phase.name << ": memory in use kept growing";
    }
    for (const std::string& p : bot.Problems()) ADD_FAILURE() << phase.name << ": bot: " << p;
}

TEST(SoakTest, PlaysItsGameMinutesThroughEveryScreenKeepingTheInvariants) {
    // Whole minutes for each half, so each half has its minute checks.
    const int minutes = EnvNumber("OUTPOST_SOAK_MINUTES", OUTPOST_SOAK_DEFAULT_MINUTES);
    const int fps = EnvNumber("OUTPOST_SOAK_FPS", DEFAULT_FPS);
    // A new player's first levels with their tutorials; then a player well under way,
    // one win short of horde mode, with the base and its tutorial open.
    const std::vector<std::array<int, 3>> army = {{0, 3, 0}, {1, 3, 0}, {2, 3, 1}, {3, 2, 2}, {4, 2, 0},
                                                  {5, 2, 1}, {0, 2, 2}, {2, 2, 0}, {1, 2, 1}, {3, 3, 0}};
    const Phase phases[] = {
        {"new game", {}, static_cast<double>(minutes / 2)},
        {"under way", {24, 20000, 12, false, army}, static_cast<double>(minutes - minutes / 2)},
    };
    SoakWatch watch;
    for (const Phase& phase : phases)
        if (phase.minutes > 0) PlayPhase(phase, fps, watch);
    std::cout << "soak: " << watch.minutesChecked << " minute checks; screens seen: " << Joined(watch.states)
              << (watch.sawPause ? " and the pause dialog" : "") << std::endl;
    EXPECT_GE(watch.minutesChecked, minutes) << "the soak ended before its time";
    for (const std::string& f : watch.failures) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace load
