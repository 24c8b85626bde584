// The monkey: thousands of random taps, drags, button presses and back keys over
// every screen, with time passing, from a seeded generator. After each action
// the game must not have logged an error and the invariants must hold. A
// failure prints the seed and the action index; OUTPOST_MONKEY_SEED and
// OUTPOST_MONKEY_ACTIONS replay or lengthen a run.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/BoardCommands.h"
#include "app/PointerCommands.h"
#include "app/ServiceCommands.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/ui/UIManager.h"
#include "soak/LoadInvariants.h"
#include "soak/LoadRun.h"

#ifndef OUTPOST_MONKEY_DEFAULT_ACTIONS
#define OUTPOST_MONKEY_DEFAULT_ACTIONS 3000
#endif

namespace load {
namespace {

constexpr uint64_t DEFAULT_SEED = 16;
constexpr int DEFAULT_ACTIONS = OUTPOST_MONKEY_DEFAULT_ACTIONS;  // shared out between the starts below
constexpr size_t HISTORY = 12;                                   // actions shown before a failure
// A progression screen whose close button is not there yet would hold the monkey
// forever; after this many actions in one of them it is left the way its close
// button would leave it, and the run says how often that was needed.
constexpr int STUCK_ACTIONS = 60;

uint64_t EnvSeed() {
    const char* text = std::getenv("OUTPOST_MONKEY_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : DEFAULT_SEED;
}

int EnvActions() {
    const char* text = std::getenv("OUTPOST_MONKEY_ACTIONS");
    long value = text && *text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? static_cast<int>(value) : DEFAULT_ACTIONS;
}

// Random console lines over whatever the screen shows now.
class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng(seed) {}

    // The name of the button the last action aimed at, if it aimed at one.
    std::string lastButton;

    std::string NextAction(engine::World& world) {
        lastButton.clear();
        // Weighted so that an action costs about four frames on average: a drag
        // alone takes some sixty, and the suite must stay quick in Debug.
        const int roll = Int(0, 100);
        if (roll < 34) return PressSomething(world);
        if (roll < 64) return Tap(world);
        if (roll < 68) return Drag(world);
        if (roll < 73) return "key escape";
        if (roll < 75) return "hold " + Point(world) + " " + std::to_string(Int(1, 6) / 10.0);
        if (roll < 78) return Ads();
        return "frames " + std::to_string(Int(1, 12));
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); }

    std::string Point(engine::World& world) {
        const engine::Screen& s = world.GetScreen();
        return std::to_string(Int(0, s.width + 1)) + " " + std::to_string(Int(0, s.height + 1));
    }

    std::string Tap(engine::World& world) { return "tap " + Point(world); }

    // A finger on a button that can take it, found by walking the live screens.
    std::string PressSomething(engine::World& world) {
        std::vector<std::pair<std::string, engine::Vec2>> buttons = Buttons(world);
        if (buttons.empty()) return Tap(world);
        const auto& [name, at] = buttons[static_cast<size_t>(Int(0, static_cast<int>(buttons.size())))];
        lastButton = name;
        return "tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
    }

    static std::vector<std::pair<std::string, engine::Vec2>> Buttons(engine::World& world) {
        engine::World::Scope scope(world);
        std::vector<std::pair<std::string, engine::Vec2>> found;
        for (engine::Button* button : world.FindObjectsOfType<engine::Button>(false)) {
            app::PointerCommands::Reach reach = app::PointerCommands::Reachable(world, *button);
            if (reach.point) found.emplace_back(button->Owner().name, *reach.point);
        }
        return found;
    }

    // Half the drags are a player's: one troop onto its twin, as the merge tutorial asks.
    std::string Drag(engine::World& world) {
        if (Int(0, 2) == 0) {
            engine::World::Scope scope(world);
            std::vector<std::pair<int, int>> twins;
            for (int a = 0; a < 16; ++a)
                for (int b = a + 1; b < 16; ++b) {
                    auto ta = app::BoardCommands::DescribeTile(world, a),
                         tb = app::BoardCommands::DescribeTile(world, b);
                    if (ta && tb && *ta == *tb && *ta != "empty" && *ta != "locked") twins.emplace_back(b, a);
                }
            if (!twins.empty()) {
                auto [from, to] = twins[static_cast<size_t>(Int(0, static_cast<int>(twins.size())))];
                return "drag " + std::to_string(from) + " " + std::to_string(to);
            }
        }
        const int to = Int(0, 18);
        std::string end = to == 16 ? "sell" : to == 17 ? "ground" : std::to_string(to);
        return "drag " + std::to_string(Int(0, 16)) + " " + end;
    }

    std::string Ads() {
        static const char* const WORDS[] = {"ads reward", "ads close", "ads ready", "ads notready", "ads fail"};
        return WORDS[Int(0, 5)];
    }

    std::mt19937_64 rng;
};

std::string StateOf(engine::World& world) {
    engine::World::Scope scope(world);
    auto* ui = world.FindObjectOfType<game::UIManager>(true);
    if (!ui) return "?";
    return engine::EnumValue{static_cast<int>(ui->currState), engine::EnumNames<game::UISTATE>::NAMES}.Name();
}

struct MonkeyRun {
    uint64_t seed;
    int actions;
    SaveStart save;
    // Console lines run once start-up is over, before the monkey: where it starts.
    std::vector<std::string> setup;
};

// Runs the monkey; every failure carries the seed and the action index.
void RunMonkey(const MonkeyRun& plan) {
    LoadRun run(plan.seed);
    run.WriteSave(plan.save);
    ASSERT_TRUE(run.Start()) << "the game did not start";
    std::ostringstream out;
    app::Console console(run, out);
    app::PointerCommands::Register(console);
    app::BoardCommands::Register(console);
    app::RegisterServiceCommands(console);
    for (const std::string& line : plan.setup) console.Execute(line);
    LoadInvariants::TakeLogErrors();  // the set-up's own lines are not the monkey's doing

    Monkey monkey(plan.seed);
    std::deque<std::string> history;
    std::map<std::string, int> statesSeen;
    int relaunches = 0, stuckExits = 0, sameState = 0;
    std::string lastState;
    for (int i = 0; i < plan.actions; ++i) {
        if (run.Quitting()) {  // the leave dialog's confirm closes the game: open it again
            ASSERT_TRUE(run.Relaunch()) << "seed " << plan.seed << ", action " << i << ": relaunch failed";
            relaunches++;
        }
        engine::World& world = run.GetWorld();
        const std::string action = monkey.NextAction(world);
        history.push_back(std::to_string(i) + ": " + action +
                          (monkey.lastButton.empty() ? "" : " (button " + monkey.lastButton + ")"));
        if (history.size() > HISTORY) history.pop_front();
        console.Execute(action);

        std::vector<std::string> broken;
        if (!run.Quitting()) broken = LoadInvariants::CheckAll(run.GetWorld());
        for (const std::string& e : LoadInvariants::TakeLogErrors()) broken.push_back("log error: " + e);
        if (!broken.empty()) {
            std::string recent;
            for (const std::string& h : history) recent += "\n  " + h;
            std::string what;
            for (const std::string& b : broken) what += "\n  " + b;
            FAIL() << "seed " << plan.seed << ", action " << i << " (" << action << ") broke:" << what
                   << "\nthe last actions:" << recent << "\nreplay: OUTPOST_MONKEY_SEED=" << plan.seed;
        }
        if (run.Quitting()) continue;
        const std::string state = StateOf(run.GetWorld());
        statesSeen[state]++;
        const bool progression = state == "UPGRADE" || state == "BASE" || state == "BUY_TROOP" || state == "SHOP";
        sameState = state == lastState ? sameState + 1 : 0;
        lastState = state;
        if (progression && sameState >= STUCK_ACTIONS) {
            console.Execute("call UIManager.CloseUpgrade");
            stuckExits++;
            sameState = 0;
        }
    }
    std::string states;
    for (const auto& [state, count] : statesSeen) states += " " + state + "=" + std::to_string(count);
    std::cout << "monkey seed " << plan.seed << ": " << plan.actions << " actions, " << run.GetWorld().GetTime().time
              << " s of game time in the last launch, " << relaunches << " relaunches, " << stuckExits
              << " exits from screens held too long\nscreens after each action:" << states << std::endl;
}

// Where the monkey starts, each with a share of the actions.
struct Start {
    const char* name;
    SaveStart save;
    std::vector<std::string> setup;
};

const std::vector<std::array<int, 3>> ARMY = {{0, 3, 0}, {1, 3, 0}, {2, 3, 1}, {3, 2, 2},
                                              {4, 2, 0}, {5, 2, 1}, {0, 3, 0}};

const Start STARTS[] = {
    // A new game and its tutorials.
    {"fresh", {}, {}},
    // A player one win short of horde mode, base open, dropped into a round: the fight and the late menus.
    {"armed", {24, 60000, 12, true, ARMY}, {"press uiMenu.play"}},
    // The same player with an empty board loses the round: the monkey starts on the loss screen.
    {"unarmed", {24, 60000, 12, true, {}}, {"press uiMenu.play", "until state LOSE timeout 120"}},
};

class MonkeyTest : public ::testing::TestWithParam<size_t> {};

TEST_P(MonkeyTest, RandomFingersBreakNothing) {
    const size_t index = GetParam();
    const int starts = static_cast<int>(std::size(STARTS));
    const int actions = EnvActions() / starts + (static_cast<int>(index) < EnvActions() % starts ? 1 : 0);
    const Start& start = STARTS[index];
    std::cout << "start: " << start.name << std::endl;
    RunMonkey({EnvSeed() + index, actions, start.save, start.setup});
}

INSTANTIATE_TEST_SUITE_P(Starts, MonkeyTest, ::testing::Range<size_t>(0, std::size(STARTS)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(STARTS[info.param].name);
                         });

}  // namespace
}  // namespace load
