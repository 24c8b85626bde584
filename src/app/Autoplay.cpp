/*
 * Plays the game by itself: it sends console lines such as press, drag, tap and until, and takes
 * any printed error as failure. Play is the outer loop. It gets back to the menu, runs a horde
 * round when one is due, then a normal round, which first spends money on merges, troops, upgrades
 * and the base. FightRound taps zombies until the round ends, collects the reward and returns to
 * the menu with a report. ReachMenu is the shared recovery step: it can start from any screen, so
 * a failed step elsewhere may simply return. Counters kept between rounds decide when to pause and
 * when a horde is due.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include "app/BalanceReport.h"
#include "app/BoardCommands.h"
#include "app/FixedText.h"
#include "app/PointerCommands.h"
#include "app/ScriptRunner.h"
#include "app/ServiceCommands.h"
#include "engine/core/Log.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"

namespace app {
namespace {

constexpr int RECRUIT_PRICE_STEP = 200;  // a random recruit costs TotalBuy x 200 + 200
constexpr int CHOSEN_PRICE_STEP = 400;   // a troop picked on the recruit screen costs TotalBuy x 400 + 400
constexpr int UPGRADE_PRICE_STEP = 500;  // a commander level costs level x 500 + 1500
constexpr int UPGRADE_PRICE_BASE = 1500;
constexpr int TOP_TIER = 5;
constexpr int TOP_STAR = 2;
constexpr int TYPE_COUNT = 6;
// Indexed by troop type. The index is compared with the type read from the board and goes into the
// card number, so the order must match the game's type numbers.
constexpr const char* LATEST_TIER[TYPE_COUNT] = {
    "GameManager.LatestGunnerType",  "GameManager.LatestBomberType",     "GameManager.LatestSniperType",
    "GameManager.LatestBazookaType", "GameManager.LatestTechnicianType", "GameManager.LatestFlamethrowerType"};
// These caps keep a visit finite even when a purchase or merge keeps reporting success. The
// recruit cap covers chosen and random troops together.
constexpr int MAX_MERGES_PER_VISIT = 40;
constexpr int MAX_RECRUITS_PER_VISIT = 20;
constexpr int MAX_UPGRADES_PER_VISIT = 10;
// Each step settles the screen and takes at most one way out, so this bounds how many screens deep
// ReachMenu can dig itself out.
constexpr int MAX_RECOVERY_STEPS = 12;
constexpr int MAX_FAILED_ROUNDS = 3;       // then the game is stuck where the bot cannot help it
constexpr double SETTLE_SECONDS = 3;       // a screen change runs after a short real-time delay
constexpr double SCREEN_SECONDS = 20;      // a transition with a stage load takes a few seconds
constexpr double BUTTON_SECONDS = 8;       // reward buttons come after the dial's first swing
constexpr float ZOMBIE_AIM_HEIGHT = 1;     // aim at the body, not the feet
constexpr double PAUSE_AFTER_SECONDS = 3;  // into a round, when the bot pauses it

const char* OutcomeWord(RoundReport::OUTCOME outcome) {
    switch (outcome) {
        case RoundReport::OUTCOME::WON: return "won";
        case RoundReport::OUTCOME::LOST: return "lost";
        case RoundReport::OUTCOME::LEFT: return "left";
    }
    return "?";
}

// Accepts only text that is a whole number from end to end: "12" gives 12, while "12.5", "7 " and
// an empty text give nothing. A value too big for long long gives nothing as well.
std::optional<long long> ParseWhole(std::string_view text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A console path may name the button itself or the object that carries it; both lead to the same
// button. A null target falls through both casts and gives null.
engine::Button* ButtonOf(engine::Object* target) {
    if (auto* button = dynamic_cast<engine::Button*>(target)) return button;
    if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object->GetComponent<engine::Button>();
    return nullptr;
}

// An "error:" counts at the start of any printed line, but "FAIL" only at the very start of the
// output.
bool HasError(const std::string& printed) {
    return printed.rfind("error:", 0) == 0 || printed.find("\nerror:") != std::string::npos ||
           printed.rfind("FAIL", 0) == 0;
}

}  // namespace

Autoplay::Autoplay(ConsoleHost& host, AutoplayOptions options) : host(host), options(options), console(host, out) {
    PointerCommands::Register(console);
    BoardCommands::Register(console);
    RegisterServiceCommands(console);
}

// The output buffer is shared by all commands, so it is emptied first and the returned text
// belongs to this line alone. str("") drops the old text and clear() resets the stream's error
// flags; both are needed for reuse. The hook runs last, after the command has taken effect.
std::string Autoplay::Run(std::string_view line) {
    out.str("");
    out.clear();
    console.Execute(line);
    std::string printed = out.str();
    if (options.trace) *options.trace << "> " << line << "\n" << printed << std::flush;
    if (afterCommand) afterCommand(line);
    return printed;
}

bool Autoplay::Try(std::string_view line) { return !HasError(Run(line)); }

void Autoplay::Note(const std::string& text) {
    if (options.trace) *options.trace << "# " << text << std::endl;
}

std::optional<std::string> Autoplay::Get(std::string_view path) {
    PathOutcome<std::string> got = console.Paths().Get(path);
    if (!got.Ok()) return std::nullopt;
    return *got.value;
}

// A missing path and a value that is not a whole number look the same to the caller, who picks a
// fallback with value_or or gives up.
std::optional<long long> Autoplay::GetNumber(std::string_view path) {
    std::optional<std::string> text = Get(path);
    return text ? ParseWhole(*text) : std::nullopt;
}

double Autoplay::GameTime() { return host.GetWorld().GetTime().time; }

void Autoplay::RunFrames(int count) { console.RunFrames(count); }

// An unreadable state becomes "?", which equals no screen name, so comparisons against real states
// simply fail.
std::string Autoplay::State() { return Get("UIManager.settledState").value_or("?"); }

// A requested screen change has run and the fade of a transition is gone: what shows now takes the finger.
void Autoplay::Settle(double seconds) {
    // The order matters: the transition belongs to the change that is still pending, so waiting
    // for it first could end before it appears. Each wait gets the full time, so Settle(20) can
    // take up to 40 seconds. A timeout is not reported; callers check the state themselves.
    Try("until UIManager.raycast == hidden timeout " + FixedText(seconds, 1));
    Try("until hidden UIManager.transition timeout " + FixedText(seconds, 1));
}

bool Autoplay::WaitState(std::string_view state, double seconds) {
    return Try("until state " + std::string(state) + " timeout " + FixedText(seconds, 1));
}

bool Autoplay::Exists(std::string_view path) { return console.Paths().Resolve(path).Ok(); }

// Tells whether a press would land now: the path must name an object with a button, and that
// button must have a point a finger can hit.
bool Autoplay::Reachable(std::string_view path) {
    PathOutcome<PathTarget> target = console.Paths().Resolve(path);
    if (!target.Ok() || target.value->kind != PathTarget::Kind::OBJECT) return false;
    engine::Button* button = ButtonOf(target.value->object.get());
    if (!button) return false;
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    PointerCommands::Reach reach = PointerCommands::Reachable(world, *button);
    // Being hidden is the ordinary answer while PressWhenReady polls, so only the other reasons
    // are worth a line in the trace.
    if (!reach.point && reach.why != "hidden") Note(std::string(path) + " out of reach: " + reach.why);
    return reach.point.has_value();
}

// Looks before it checks the deadline, so a button that is already there is pressed even with no
// time to spare. The first press decides: if it fails, there is no second attempt.
bool Autoplay::PressWhenReady(std::string_view path, double seconds) {
    const double until = host.GetWorld().GetTime().realtimeSinceStartup + seconds;
    while (!host.Quitting()) {
        if (Reachable(path)) return Try("press " + std::string(path));
        if (host.GetWorld().GetTime().realtimeSinceStartup >= until) return false;
        // The world only moves when frames are run, so without this the button could never appear
        // and the clock would never reach the deadline.
        RunFrames(3);
    }
    return false;
}

// --- the board ---

std::vector<std::optional<Autoplay::Troop>> Autoplay::ReadBoard() {
    // Three cases share one list, with the index being the tile number: no value for a locked or
    // unreadable tile, a default Troop for an empty one, and a filled Troop otherwise. Callers
    // recognise an empty tile by its negative type.
    std::vector<std::optional<Troop>> board;
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    for (int i = 0; i < 16; ++i) {
        std::optional<std::string> text = BoardCommands::DescribeTile(world, i);
        if (!text || *text == "locked") {
            board.emplace_back();
        } else if (*text == "empty") {
            board.emplace_back(Troop{});
        } else {
            Troop t;
            // Text that does not hold three numbers is treated like a locked tile, so it is
            // neither merged nor counted as room.
            if (std::sscanf(text->c_str(), "%d %d %d", &t.type, &t.tier, &t.star) != 3)
                board.emplace_back();
            else
                board.emplace_back(t);
        }
    }
    return board;
}

// Merges the first equal pair it finds and stops, because the merge makes the board it read out of
// date. With equal troops on tiles 2 and 5 it runs "drag 5 2".
bool Autoplay::MergeOnce() {
    std::vector<std::optional<Troop>> board = ReadBoard();
    for (size_t a = 0; a < board.size(); ++a) {
        const auto& first = board[a];
        // Skips locked and empty tiles and troops at both the top tier and the top star. A tier 5
        // troop with star 1 still takes part.
        if (!first || first->type < 0 || (first->tier >= TOP_TIER && first->star >= TOP_STAR)) continue;
        for (size_t b = a + 1; b < board.size(); ++b) {
            if (!board[b] || !(*board[b] == *first)) continue;
            // The later troop joins the earlier one, so the strong ones gather on the front tiles.
            if (!Try("drag " + std::to_string(b) + " " + std::to_string(a))) return false;
            Settle(SETTLE_SECONDS);
            CloseNewTroop();
            // Success means the board really changed. A drag that ran without effect returns
            // false, which stops MergeAll from repeating the same pair up to its cap.
            return ReadBoard() != board;
        }
    }
    return false;
}

int Autoplay::MergeAll() {
    int merges = 0;
    while (merges < MAX_MERGES_PER_VISIT && !host.Quitting() && MergeOnce()) merges++;
    return merges;
}

// True means the new-troop screen is not in the way, also when it never was. It can appear after a
// merge or a purchase and must be gone before the next press.
bool Autoplay::CloseNewTroop() {
    if (State() != "NEW_TROOP") return true;
    if (!PressWhenReady("uiNewTroop.recruit", BUTTON_SECONDS)) return false;
    return Try("until UIManager.settledState != NEW_TROOP timeout " + FixedText(SCREEN_SECONDS, 1));
}

// --- spending at the menu ---

bool Autoplay::Recruit() {
    std::optional<long long> money = GetNumber("GameManager.Money");
    std::optional<long long> bought = GetNumber("GameManager.TotalBuy");
    // With 3 troops bought the price is 3 x 200 + 200 = 800, so 799 is not enough. Checking here
    // saves a press that could buy nothing.
    if (!money || !bought || *money < *bought * RECRUIT_PRICE_STEP + RECRUIT_PRICE_STEP) return false;
    std::vector<std::optional<Troop>> board = ReadBoard();
    // Locked tiles have no value and do not count as room; only an unlocked tile with no troop
    // does.
    bool room = std::any_of(board.begin(), board.end(), [](const auto& t) { return t && t->type < 0; });
    if (!room) return false;
    // A new game offers its first recruit through the tutorial's own button.
    const char* button =
        Reachable("uiMenu.randomUnlockTutorial") ? "uiMenu.randomUnlockTutorial" : "uiMenu.randomUnlock";
    if (!Reachable(button)) {
        Note(std::string("recruit: ") + button + " is " + Get(button).value_or("?"));
        return false;
    }
    if (!Try(std::string("press ") + button)) return false;
    Settle(SETTLE_SECONDS);
    RunFrames(2);
    CloseNewTroop();
    // The purchase counter is the proof, not the press. If it cannot be read, the old value stands
    // in and the answer is false, which ends the buying loop in Spend.
    return GetNumber("GameManager.TotalBuy").value_or(*bought) > *bought;
}

// The card of the highest tier merged so far (tier 2 and up), preferring a type
// with a troop of that tier on the board that the new one can join.
std::optional<int> Autoplay::ChosenCard() {
    std::vector<std::optional<Troop>> board = ReadBoard();
    // Starting at tier 1 with no type means that nothing is chosen until some type has reached
    // tier 2.
    int best = -1, bestTier = 1;
    bool bestPairs = false;
    for (int type = 0; type < TYPE_COUNT; ++type) {
        const int tier = static_cast<int>(GetNumber(LATEST_TIER[type]).value_or(-1));
        if (tier < 2 || tier < bestTier) continue;
        const bool pairs = std::any_of(board.begin(), board.end(), [&](const auto& t) {
            return t && t->type == type && t->tier == tier && t->star == 0;
        });
        // A higher tier wins outright; an equal tier wins only if it brings a pair and the current
        // best has none. Otherwise the lower type number stays.
        if (tier > bestTier || (pairs && !bestPairs)) {
            best = type;
            bestTier = tier;
            bestPairs = pairs;
        }
    }
    if (best < 0) return std::nullopt;
    // Cards run through the six types for tier 1, then again for tier 2 and so on. Type 3 at tier
    // 3 is card 3 + 6 x (3 - 1) = 15.
    return best + TYPE_COUNT * (bestTier - 1);
}

// Eight tier-1 troops of one type merge into one of tier 2: a chosen tier-2 troop
// at twice the random recruit's price is the better buy.
bool Autoplay::BuyChosen() {
    // The checks on buttons, money, room and card come before the screen is opened, so a visit
    // that cannot buy anything never leaves the menu.
    if (!Exists("uiBuyTroop.buyTroop") || !Reachable("uiMenu.buyTroop")) return false;
    std::optional<long long> money = GetNumber("GameManager.Money");
    std::optional<long long> bought = GetNumber("GameManager.TotalBuy");
    if (!money || !bought || *money < *bought * CHOSEN_PRICE_STEP + CHOSEN_PRICE_STEP) return false;
    std::vector<std::optional<Troop>> board = ReadBoard();
    if (std::none_of(board.begin(), board.end(), [](const auto& t) { return t && t->type < 0; })) return false;
    std::optional<int> card = ChosenCard();
    if (!card) return false;
    if (!Try("press uiMenu.buyTroop") || !WaitState("BUY_TROOP", SCREEN_SECONDS)) return false;
    Settle(SETTLE_SECONDS);
    const std::string cardPath = "uiBuyTroop.selectTroop[" + std::to_string(*card) + "]";
    // The buy button is pressed only after the card was, so that no other selection is bought.
    // Whatever happens here, the steps below still close the screens and head back to the menu.
    if (PressWhenReady(cardPath, 1)) PressWhenReady("uiBuyTroop.buyTroop", BUTTON_SECONDS);
    Settle(SETTLE_SECONDS);
    RunFrames(2);
    CloseNewTroop();
    ReachMenu();
    return GetNumber("GameManager.TotalBuy").value_or(*bought) > *bought;
}

bool Autoplay::UpgradeCommander() {
    // Only once the screen offers its buttons and a way back.
    if (!Exists("uiUpgrade.UprDmg") || !Exists("uiUpgrade.close") || !Reachable("uiMenu.upgrade")) return false;
    // Works out the lowest of the three prices; -1 means none seen yet. Levels 1, 3 and 2 cost
    // 2000, 3000 and 2500, so at least 2000 is needed before the screen is opened. An unreadable
    // level counts as 1.
    long long cheapest = -1;
    for (const char* stat :
         {"GameManager.TempDmgUpgrade", "GameManager.TempRldUpgrade", "GameManager.TempBltUpgrade"}) {
        long long level = GetNumber(stat).value_or(1);
        long long price = level * UPGRADE_PRICE_STEP + UPGRADE_PRICE_BASE;
        if (cheapest < 0 || price < cheapest) cheapest = price;
    }
    if (GetNumber("GameManager.Money").value_or(0) < cheapest) return false;
    if (!Try("press uiMenu.upgrade") || !WaitState("UPGRADE", SCREEN_SECONDS)) return false;
    int bought = 0;
    // Damage first: it shortens every round; then the magazine, then the reload.
    for (bool any = true; any && bought < MAX_UPGRADES_PER_VISIT;) {
        any = false;
        for (const char* button : {"uiUpgrade.UprDmg", "uiUpgrade.UprBlt", "uiUpgrade.UprRld"})
            if (Reachable(button) && Try(std::string("press ") + button)) {
                bought++;
                any = true;
                break;
            }
    }
    PressWhenReady("uiUpgrade.close", BUTTON_SECONDS);
    WaitState("MENU", SCREEN_SECONDS);
    return bought > 0;
}

void Autoplay::VisitBase() {
    // The base tutorial covers the menu and offers its own way in; it must be walked before anything else.
    const bool tutorial = Reachable("uiMenu.armyBase[1]");
    if (!tutorial && (!Exists("uiBase.close") || !Reachable("uiMenu.armyBase[0]"))) return;
    if (!Try(tutorial ? "press uiMenu.armyBase[1]" : "press uiMenu.armyBase[0]") || !WaitState("BASE", SCREEN_SECONDS))
        return;
    Settle(SCREEN_SECONDS);
    // Walks the tutorial pages with whichever of the two buttons is reachable, and stops at the
    // first step where neither can be pressed. Outside the tutorial this normally ends at once.
    for (int step = 0; step < 8; ++step)
        if (!(Reachable("uiBase.nextTutor[0]") && Try("press uiBase.nextTutor[0]")) &&
            !(Reachable("uiBase.nextTutor[1]") && Try("press uiBase.nextTutor[1]")))
            break;
    if (Reachable("uiBase.claim")) Try("press uiBase.claim");
    // Both buttons are tried on each island, so one visit may build and then upgrade the same
    // island if the second button becomes reachable.
    for (int i = 0; i < 3; ++i) {
        const std::string island = "uiBaseIsland[" + std::to_string(i) + "]";
        for (const char* button : {".build", ".upgrade"})
            if (Reachable(island + button)) Try("press " + island + button);
    }
    if (!PressWhenReady("uiBase.close", BUTTON_SECONDS)) ReachMenu();
    WaitState("MENU", SCREEN_SECONDS);
}

// Merging comes before buying because it frees tiles, and a full board blocks both kinds of
// purchase. Troops come before commander upgrades, and the base gets what money is left.
void Autoplay::Spend() {
    if (!ReachMenu()) return;
    if (Reachable("uiMenu.armyBase[1]")) VisitBase();  // the base tutorial holds the menu until it is done
    MergeAll();
    int recruits = 0;
    // The counter carries on into the next loop: after 5 chosen troops, at most 15 random ones
    // follow. Merging after each purchase makes room for the next.
    for (; recruits < MAX_RECRUITS_PER_VISIT && !host.Quitting() && BuyChosen(); ++recruits) MergeAll();
    for (; recruits < MAX_RECRUITS_PER_VISIT && !host.Quitting() && Recruit(); ++recruits) MergeAll();
    if (UpgradeCommander()) ReachMenu();
    VisitBase();
    ReachMenu();
}

// --- rounds ---

std::optional<engine::Vec2> Autoplay::ZombieOnScreen() {
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    auto* gm = world.FindObjectOfType<game::GameManager>(true);
    auto stage = gm ? gm->levelController.Lock() : nullptr;
    auto camera = gm ? gm->cam.Lock() : nullptr;
    if (!stage || !camera) return std::nullopt;
    // The zombie nearest the base is the one that loses the round.
    std::optional<engine::Vec3> nearest;
    // The list holds weak entries, so a zombie may be gone already; dead and inactive ones are no
    // targets either.
    for (const auto& entry : stage->zombieList) {
        auto zombie = entry.Lock();
        const game::Enemy* enemy = zombie ? zombie->GetComponent<game::Enemy>() : nullptr;
        if (!enemy || enemy->IsDead() || !zombie->ActiveInHierarchy()) continue;
        engine::Vec3 at = zombie->GetTransform().Position();
        // The base lies towards larger z, so a zombie at z = 2 is nearer to it than one at z = -5.
        if (!nearest || at.z > nearest->z) nearest = at;
    }
    if (!nearest) return std::nullopt;
    const engine::Screen& s = world.GetScreen();
    engine::Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
    std::optional<engine::Vec2> point =
        camera->WorldToScreenPoint(*nearest + engine::Vec3{0, ZOMBIE_AIM_HEIGHT, 0}, size);
    // If the nearest zombie is off the screen there is no target at all; the next nearest is not
    // tried.
    if (!point || point->x < 0 || point->y < 0 || point->x > size.x || point->y > size.y) return std::nullopt;
    // A tap on a button would press it (the pause button, say): not where a player aims.
    if (auto* ui = world.System<engine::UISystem>(); ui && ui->Raycast(*point)) return std::nullopt;
    return point;
}

void Autoplay::TapNearestZombie() {
    std::optional<engine::Vec2> at = ZombieOnScreen();
    if (!at) return;
    Try("tap " + std::to_string(static_cast<int>(at->x)) + " " + std::to_string(static_cast<int>(at->y)));
}

// A horde round may offer its own home button, which is tried first. Otherwise, and in a normal
// round, the way out is through the pause panel.
bool Autoplay::LeaveRound(bool horde) {
    if (horde && PressWhenReady("uiGameplayHorde.home", BUTTON_SECONDS)) return true;
    const char* pause = horde ? "uiGameplayHorde.pause" : "uiGameplay.pause";
    return PressWhenReady(pause, BUTTON_SECONDS) && PressWhenReady("UIPause.home", BUTTON_SECONDS);
}

void Autoplay::PauseAndResume(bool horde) {
    // Pausing is an extra, so it gets only a second; if the button is not there, the round goes on
    // unpaused.
    if (!PressWhenReady(horde ? "uiGameplayHorde.pause" : "uiGameplay.pause", 1)) return;
    Try("until shown UIPause timeout 5");
    RunFrames(30);
    // The round goes on after a three-second count.
    if (PressWhenReady("UIPause.resume", BUTTON_SECONDS)) Try("until Time.timeScale == 1 timeout 10");
}

bool Autoplay::CollectReward(const char* screen) {
    const std::string cont = std::string(screen) + ".cont";
    if (!PressWhenReady(cont, BUTTON_SECONDS)) return false;
    return Try("until UIManager.settledState != " + State() + " timeout " + FixedText(SCREEN_SECONDS, 1));
}

// Expects a round that is already running and ends at the menu. No value means that the outcome
// could not be told, the reward could not be collected or the menu was not reached.
std::optional<RoundReport> Autoplay::FightRound(bool horde) {
    Note(horde ? "horde round" : "normal round");
    RoundReport report;
    report.horde = horde;
    // Read before the fight, because the report must name the level that was played; Summary adds
    // one for a win.
    report.level = static_cast<int>(GetNumber("GameManager.Level").value_or(0));
    const double start = GameTime();
    const double cap = horde ? options.hordeCap : options.normalCap;
    // Normal and horde rounds share the counter, which moves only when pausing is on. With
    // pauseEvery at 3, the third, sixth and ninth rounds are paused.
    bool pause = options.pauseEvery > 0 && ++roundsFought % options.pauseEvery == 0;
    bool left = false;
    while (!host.Quitting() && Get("GameManager.IsGameplay") == "true") {
        if (pause && GameTime() - start > PAUSE_AFTER_SECONDS) {
            pause = false;
            PauseAndResume(horde);
        }
        const double played = GameTime() - start;
        // A horde round ends only when a zombie gets through: past its cap the bot
        // stops shooting and lets the field come, and leaves if even that takes too long.
        if (played > (horde ? 2 * cap : cap)) {
            // The kills are taken while the round still stands, before leaving it.
            report.kills = static_cast<int>(GetNumber("GameManager.TempKill").value_or(0));
            left = LeaveRound(horde);
            break;
        }
        const bool shooting = played <= cap;
        if (shooting && options.useNuke && Reachable("uiTopPanel.nuke") && Try("press uiTopPanel.nuke"))
            Try("ads reward");
        if (shooting) TapNearestZombie();
        // Turns the time between taps into frames: 0.25 s at 1/60 s a frame is 15 frames. Before a
        // frame time is known, one frame is run.
        const double frame = host.GetWorld().GetTime().unscaledDeltaTime;
        RunFrames(frame > 0 ? static_cast<int>(std::lround(options.tapSeconds / frame)) : 1);
    }
    // Taken before the result screen and the reward, so the time spent there does not count.
    report.seconds = GameTime() - start;
    // A failed attempt to leave lands in the other branch, where only a real result screen saves
    // the report.
    if (left) {
        report.outcome = RoundReport::OUTCOME::LEFT;
    } else {
        report.kills = static_cast<int>(GetNumber("GameManager.TempKill").value_or(0));
        Try("until UIManager.settledState != " + std::string(horde ? "INGAME_HORDE" : "INGAME") + " timeout " +
            FixedText(SCREEN_SECONDS, 1));
        const std::string state = State();
        if (state == "WIN")
            report.outcome = RoundReport::OUTCOME::WON;
        else if (state == "LOSE" || state == "RESULT")
            report.outcome = RoundReport::OUTCOME::LOST;
        else
            return std::nullopt;
        if (!CollectReward(state == "WIN" ? "uiWin" : state == "LOSE" ? "uiLose" : "uiResult")) return std::nullopt;
    }
    if (!ReachMenu()) return std::nullopt;
    // Read at the menu, after the reward was collected, so it includes what this round earned.
    report.money = static_cast<int>(GetNumber("GameManager.Money").value_or(0));
    return report;
}

std::optional<RoundReport> Autoplay::PlayNormalRound() {
    Spend();
    if (!ReachMenu() || !PressWhenReady("uiMenu.play", BUTTON_SECONDS) || !WaitState("INGAME", SCREEN_SECONDS))
        return std::nullopt;
    // Counted once the round has started, so a round that later fails to give a report still
    // brings the next horde closer.
    normalRoundsSinceHorde++;
    return FightRound(false);
}

std::optional<RoundReport> Autoplay::PlayHordeRound() {
    if (!ReachMenu() || !PressWhenReady("uiMenu.horde", BUTTON_SECONDS) || !WaitState("MENU_HORDE", SCREEN_SECONDS))
        return std::nullopt;
    // Reset as soon as the horde menu is open, so a horde that then fails to start is not due
    // again at once by the count alone.
    normalRoundsSinceHorde = 0;
    if (!PressWhenReady("uiMenuHorde.play", BUTTON_SECONDS) || !WaitState("INGAME_HORDE", SCREEN_SECONDS))
        return std::nullopt;
    return FightRound(true);
}

// Looks at the current screen, takes one step out of it and looks again, since one step may lead
// to another screen that also has to be left, such as a reward after a round.
bool Autoplay::ReachMenu() {
    for (int step = 0; step < MAX_RECOVERY_STEPS && !host.Quitting(); ++step) {
        // Let a pending screen change land before judging where we are.
        Settle(SCREEN_SECONDS);
        // Settings is checked by its own flag ahead of the state, so an open panel is closed
        // before anything beneath it is pressed.
        if (Get("uiSettings.active") == "true" && Reachable("uiSettings.accept")) {
            Try("press uiSettings.accept");
            continue;
        }
        const std::string state = State();
        if (state == "MENU") return true;
        if (state == "LOADING")
            Try("until state MENU timeout 120");
        else if (state == "NEW_TROOP")
            CloseNewTroop();
        else if (state == "LEAVE")
            PressWhenReady("uiLeave.cancel", BUTTON_SECONDS);
        else if (state == "WIN")
            CollectReward("uiWin");
        else if (state == "LOSE")
            CollectReward("uiLose");
        else if (state == "RESULT")
            CollectReward("uiResult");
        else if (state == "MENU_HORDE")
            PressWhenReady("uiMenuHorde.normal", BUTTON_SECONDS);
        else if (state == "INGAME" || state == "INGAME_HORDE") {
            // A paused round is resumed first, because LeaveRound starts from the buttons of a
            // running round.
            if (Reachable("UIPause.resume")) Try("press UIPause.resume");
            LeaveRound(state == "INGAME_HORDE");
        } else {
            // The progression screens leave through their close button; a screen
            // without one yet is left the way its close button would.
            const std::string screen = state == "UPGRADE"     ? "uiUpgrade"
                                       : state == "BASE"      ? "uiBase"
                                       : state == "BUY_TROOP" ? "uiBuyTroop"
                                                              : "uiShop";
            if (!PressWhenReady(screen + ".close", 1)) Try("call UIManager.CloseUpgrade");
        }
        RunFrames(2);
    }
    // The last step may have reached the menu after the loop's final look, so the state is read
    // once more.
    return !host.Quitting() && State() == "MENU";
}

// Only normal rounds count towards the number asked for; horde rounds are added on top, so asking
// for 5 may return 7 reports. Fewer come back if the menu is lost, the host quits or rounds keep
// failing.
std::vector<RoundReport> Autoplay::Play(int rounds, const std::function<void(const RoundReport&)>& onRound) {
    std::vector<RoundReport> reports;
    auto keep = [&](const RoundReport& r) {
        reports.push_back(r);
        if (onRound) onRound(r);
    };
    int failed = 0;  // rounds in a row that could not be played
    for (int played = 0; played < rounds && !host.Quitting();) {
        if (!ReachMenu()) break;
        // With hordeEvery at 3 a horde is due after three normal rounds. With hordeAfterLoss it is
        // also due after a normal round that was not won.
        const bool hordeDue = (options.hordeEvery > 0 && normalRoundsSinceHorde >= options.hordeEvery) ||
                              (options.hordeAfterLoss && lastNormalLost);
        if (hordeDue && Reachable("uiMenu.horde")) {
            // A horde round without a report is no problem in itself: the normal round follows as
            // long as the menu can be reached.
            if (auto r = PlayHordeRound())
                keep(*r);
            else if (!ReachMenu())
                break;
        }
        std::optional<RoundReport> r = PlayNormalRound();
        if (!r) {
            problems.push_back("a normal round could not be played from state " + State());
            Note(problems.back());
            if (++failed >= MAX_FAILED_ROUNDS || !ReachMenu()) break;
            continue;
        }
        failed = 0;
        // A round the bot left counts as lost here, so it too can bring on a horde round.
        lastNormalLost = r->outcome != RoundReport::OUTCOME::WON;
        keep(*r);
        played++;
    }
    return reports;
}

std::string Autoplay::Describe(const RoundReport& r) {
    std::string head = r.horde ? "horde" : "level " + std::to_string(r.level);
    return head + ": " + OutcomeWord(r.outcome) + ", kills " + std::to_string(r.kills) + ", money " +
           std::to_string(r.money) + ", " + FixedText(r.seconds, 1) + " s";
}

std::string Autoplay::Summary(const std::vector<RoundReport>& reports) {
    int horde = 0, won = 0, lost = 0, left = 0, highest = 0, money = 0;
    double seconds = 0;
    for (const RoundReport& r : reports) {
        horde += r.horde;
        won += r.outcome == RoundReport::OUTCOME::WON;
        lost += r.outcome == RoundReport::OUTCOME::LOST;
        left += r.outcome == RoundReport::OUTCOME::LEFT;
        // A win opens the next level, so winning level 7 counts as 8 reached, while losing it
        // counts as 7.
        if (!r.horde) highest = std::max(highest, r.level + (r.outcome == RoundReport::OUTCOME::WON ? 1 : 0));
        // Money is a balance, not an amount earned, so the last report's value stands instead of a
        // sum.
        money = r.money;
        seconds += r.seconds;
    }
    return "summary: " + std::to_string(reports.size()) + " rounds (" + std::to_string(horde) + " horde), " +
           std::to_string(won) + " won, " + std::to_string(lost) + " lost, " + std::to_string(left) + " left, level " +
           std::to_string(highest) + " reached, money " + std::to_string(money) + ", " + FixedText(seconds, 1) +
           " s of game time in rounds";
}

int Autoplay::PlayAndReport(GameSession& session, int rounds, std::ostream& stream) {
    SessionHost host(session);
    AutoplayOptions options;
    // The trace goes to the error stream, which keeps it apart from the report.
    if (const char* trace = std::getenv("OUTPOST_AUTOPLAY_TRACE"); trace && *trace) options.trace = &std::cerr;
    Autoplay bot(host, options);
    std::vector<RoundReport> reports =
        bot.Play(rounds, [&stream](const RoundReport& r) { stream << Describe(r) << std::endl; });
    stream << Summary(reports) << std::endl;
    int errors = 0;
    for (const engine::LogLine& line : engine::Log::TakeSince())
        if (line.level == engine::LogLevel::ERROR) {
            stream << "log error: " << line.text << "\n";
            errors++;
        }
    for (const std::string& problem : bot.Problems()) stream << "problem: " << problem << "\n";
    if (!host.Quitting()) host.Quit();
    stream.flush();
    // Play also returns horde rounds, so only the normal ones are compared with the number asked
    // for. The result is 0 only if that number was reached with no logged error and no problem.
    const int normal =
        static_cast<int>(std::count_if(reports.begin(), reports.end(), [](auto& r) { return !r.horde; }));
    return errors == 0 && bot.Problems().empty() && normal == rounds ? 0 : 1;
}

int Autoplay::RunCommandLine(const LaunchOptions& launch, const PictureWriter& writer, std::ostream& out) {
    SessionOptions options = CommandLine::ToSessionOptions(launch);
    if (launch.balanceReport) return BalanceReport::Run(options, *launch.balanceReport, writer, out);
    // Declared before the session, so it is destroyed after it and the folder object outlives the
    // game that saves there. It is filled only when no data folder was given.
    std::optional<engine::ScratchFolder> scratch;
    if (!launch.dataDir) {
        scratch.emplace("outpost16-autoplay");
        // An empty path is how a failed scratch folder shows itself; stopping here keeps the game
        // from starting without a place of its own to save.
        if (scratch->Path().empty()) {
            engine::Log::Error("autoplay: no scratch folder to play on");
            return 1;
        }
        options.dataDir = scratch->Path();
    }
    GameSession session(options);
    session.Start();
    return PlayAndReport(session, launch.autoplayLevels, out);
}

}  // namespace app
