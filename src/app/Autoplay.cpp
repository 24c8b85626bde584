/*
 * Plays the game with no person at the controls, through a script console, and reports how the
 * rounds went. Play goes to the menu, spends money, starts a round and fights it to the end, then
 * collects the reward and returns to the menu for the next one. What the bot knows comes from
 * reading property paths and the world, and its actions go out as console lines through Run, so
 * both depend on the console and host set up in the constructor. ReachMenu is the common recovery
 * step, and most other steps may fail because it can find the way back from any screen. The
 * balance report runs one such bot per seed in a process of its own, then turns the collected
 * rounds into a table and a plot.
 */
#include "app/Autoplay.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <ostream>

#include "app/BoardCommands.h"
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
#include "game/combat/SpawnRules.h"
#include "game/core/GameManager.h"

namespace app {
namespace {

constexpr int RECRUIT_PRICE_STEP = 200;   // a random recruit costs TotalBuy x 200 + 200
constexpr int CHOSEN_PRICE_STEP = 400;   // a troop picked on the recruit screen costs TotalBuy x 400 + 400
constexpr int UPGRADE_PRICE_STEP = 500;   // a commander level costs level x 500 + 1500
constexpr int UPGRADE_PRICE_BASE = 1500;
// A troop that has reached both the top tier and the top star is left alone by MergeOnce.
constexpr int TOP_TIER = 5;
constexpr int TOP_STAR = 2;
constexpr int TYPE_COUNT = 6;
// Indexed by troop type, so the order here must follow the type numbers that ReadBoard returns.
constexpr const char* LATEST_TIER[TYPE_COUNT] = {
    "GameManager.LatestGunnerType",  "GameManager.LatestBomberType",     "GameManager.LatestSniperType",
    "GameManager.LatestBazookaType", "GameManager.LatestTechnicianType", "GameManager.LatestFlamethrowerType"};
// These caps bound each loop of a menu visit, so a visit ends even if the game keeps reporting
// progress.
constexpr int MAX_MERGES_PER_VISIT = 40;
constexpr int MAX_RECRUITS_PER_VISIT = 20;
constexpr int MAX_UPGRADES_PER_VISIT = 10;
constexpr int MAX_RECOVERY_STEPS = 12;
constexpr int MAX_FAILED_ROUNDS = 3;  // then the game is stuck where the bot cannot help it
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
    // Reached only by a value outside the enum; the switch has no default, so a compiler can still
    // warn about a new outcome.
    return "?";
}

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Accepts the text only if all of it is one whole number. "120" gives 120, while an empty text,
// "12.5", "12 s" and a number too large for long long give nothing.
std::optional<long long> ParseWhole(std::string_view text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A path may name the button component itself or the object that carries it. A null target fails
// both casts and gives null.
engine::Button* ButtonOf(engine::Object* target) {
    if (auto* button = dynamic_cast<engine::Button*>(target)) return button;
    if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object->GetComponent<engine::Button>();
    return nullptr;
}

// "error:" counts at the start of any printed line, but "FAIL" only at the very start of the
// output.
bool HasError(const std::string& printed) {
    return printed.rfind("error:", 0) == 0 || printed.find("\nerror:") != std::string::npos ||
           printed.rfind("FAIL", 0) == 0;
}

}  // namespace

// The console prints into out, the same stream Run empties before a command and reads after it.
Autoplay::Autoplay(ConsoleHost& host, AutoplayOptions options)
    : host(host), options(options), console(host, out) {
    PointerCommands::Register(console);
    BoardCommands::Register(console);
    RegisterServiceCommands(console);
}

// Emptying the text and resetting the stream's flags are separate calls; a failed flag left from
// an earlier command would swallow the output of this one. The callback runs after the trace is
// written, whether or not the command succeeded.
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

// Gives nothing if the path cannot be read, so callers choose their own fallback with value_or.
std::optional<std::string> Autoplay::Get(std::string_view path) {
    PathOutcome<std::string> got = console.Paths().Get(path);
    if (!got.Ok()) return std::nullopt;
    return *got.value;
}

// A path that cannot be read and a value that is not a whole number look the same to the caller:
// both give nothing.
std::optional<long long> Autoplay::GetNumber(std::string_view path) {
    std::optional<std::string> text = Get(path);
    return text ? ParseWhole(*text) : std::nullopt;
}

double Autoplay::GameTime() { return host.GetWorld().GetTime().time; }

void Autoplay::RunFrames(int count) { console.RunFrames(count); }

// The "?" matches no screen name, so an unreadable state fails each comparison with a screen
// instead of passing for one.
std::string Autoplay::State() { return Get("UIManager.settledState").value_or("?"); }

// A requested screen change has run and the fade of a transition is gone: what shows now takes the finger.
void Autoplay::Settle(double seconds) {
    // The results of both waits are ignored on purpose: after a timeout the caller goes on and
    // finds out from its next press. In the worst case this takes twice the given seconds.
    Try("until UIManager.raycast == hidden timeout " + Fixed(seconds, 1));
    Try("until hidden UIManager.transition timeout " + Fixed(seconds, 1));
}

bool Autoplay::WaitState(std::string_view state, double seconds) {
    return Try("until state " + std::string(state) + " timeout " + Fixed(seconds, 1));
}

bool Autoplay::Exists(std::string_view path) { return console.Paths().Resolve(path).Ok(); }

// True only if the path leads to an object with a button and the pointer has a point at which to
// hit it. Callers probe buttons that are often not on show, so a hidden one is refused without a
// note, while any other obstacle is written to the trace.
bool Autoplay::Reachable(std::string_view path) {
    PathOutcome<PathTarget> target = console.Paths().Resolve(path);
    if (!target.Ok() || target.value->kind != PathTarget::Kind::OBJECT) return false;
    engine::Button* button = ButtonOf(target.value->object.get());
    if (!button) return false;
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    PointerCommands::Reach reach = PointerCommands::Reachable(world, *button);
    if (!reach.point && reach.why != "hidden") Note(std::string(path) + " out of reach: " + reach.why);
    return reach.point.has_value();
}

// Tries first and looks at the clock afterwards, so even a wait of zero seconds gets one attempt.
// Once the button is in reach it is pressed a single time, and the result of that press is the
// answer; a failed press is not repeated.
bool Autoplay::PressWhenReady(std::string_view path, double seconds) {
    const double until = host.GetWorld().GetTime().realtimeSinceStartup + seconds;
    while (!host.Quitting()) {
        if (Reachable(path)) return Try("press " + std::string(path));
        if (host.GetWorld().GetTime().realtimeSinceStartup >= until) return false;
        RunFrames(3);
    }
    return false;
}

// --- the board ---

std::vector<std::optional<Autoplay::Troop>> Autoplay::ReadBoard() {
    // An entry without a value is a tile that cannot be used: locked, unreadable or in a form not
    // understood. A free tile holds a default Troop, which callers recognise by its negative type.
    std::vector<std::optional<Troop>> board;
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    // Every branch below adds exactly one entry, so the index in the result stays equal to the
    // tile number. MergeOnce puts that index straight into its drag command.
    for (int i = 0; i < 16; ++i) {
        std::optional<std::string> text = BoardCommands::DescribeTile(world, i);
        if (!text || *text == "locked") {
            board.emplace_back();
        } else if (*text == "empty") {
            board.emplace_back(Troop{});
        } else {
            Troop t;
            if (std::sscanf(text->c_str(), "%d %d %d", &t.type, &t.tier, &t.star) != 3) board.emplace_back();
            else board.emplace_back(t);
        }
    }
    return board;
}

// Looks for the first pair of equal troops and joins them, then returns so that the next call
// reads the board afresh. It tries one pair at most; a failed drag also ends the search.
bool Autoplay::MergeOnce() {
    std::vector<std::optional<Troop>> board = ReadBoard();
    for (size_t a = 0; a < board.size(); ++a) {
        const auto& first = board[a];
        // Both limits must be reached to rule a troop out: tier 5 with star 2 is skipped, while
        // tier 5 with star 1 and tier 4 with star 2 may still find a partner.
        if (!first || first->type < 0 || (first->tier >= TOP_TIER && first->star >= TOP_STAR)) continue;
        for (size_t b = a + 1; b < board.size(); ++b) {
            if (!board[b] || !(*board[b] == *first)) continue;
            // The later troop joins the earlier one, so the strong ones gather on the front tiles.
            if (!Try("drag " + std::to_string(b) + " " + std::to_string(a))) return false;
            Settle(SETTLE_SECONDS);
            CloseNewTroop();
            // Compares with the board from before the drag. A drag that printed no error but
            // changed nothing gives false, which stops MergeAll from trying the same pair again up
            // to its cap.
            return ReadBoard() != board;
        }
    }
    return false;
}

// The product of one merge can pair with another troop, so merging repeats until a pass changes
// nothing. Four equal troops can thus take three merges.
int Autoplay::MergeAll() {
    int merges = 0;
    while (merges < MAX_MERGES_PER_VISIT && !host.Quitting() && MergeOnce()) merges++;
    return merges;
}

// Also true if the screen is not showing, so it can be called after any step that might have
// brought it up.
bool Autoplay::CloseNewTroop() {
    if (State() != "NEW_TROOP") return true;
    if (!PressWhenReady("uiNewTroop.recruit", BUTTON_SECONDS)) return false;
    return Try("until UIManager.settledState != NEW_TROOP timeout " + Fixed(SCREEN_SECONDS, 1));
}

// --- spending at the menu ---

bool Autoplay::Recruit() {
    std::optional<long long> money = GetNumber("GameManager.Money");
    std::optional<long long> bought = GetNumber("GameManager.TotalBuy");
    // With 3 bought so far the price is 3 x 200 + 200 = 800, so 799 is refused here without
    // touching the screen.
    if (!money || !bought || *money < *bought * RECRUIT_PRICE_STEP + RECRUIT_PRICE_STEP) return false;
    std::vector<std::optional<Troop>> board = ReadBoard();
    // Locked tiles have no value and so do not count as room; only a free tile does.
    bool room = std::any_of(board.begin(), board.end(), [](const auto& t) { return t && t->type < 0; });
    if (!room) return false;
    // A new game offers its first recruit through the tutorial's own button.
    const char* button = Reachable("uiMenu.randomUnlockTutorial") ? "uiMenu.randomUnlockTutorial" : "uiMenu.randomUnlock";
    if (!Reachable(button)) {
        Note(std::string("recruit: ") + button + " is " + Get(button).value_or("?"));
        return false;
    }
    if (!Try(std::string("press ") + button)) return false;
    Settle(SETTLE_SECONDS);
    RunFrames(2);
    CloseNewTroop();
    // The purchase counter decides, not the press: a press can go through without buying anything.
    // If the counter cannot be read, the fallback makes the comparison false.
    return GetNumber("GameManager.TotalBuy").value_or(*bought) > *bought;
}

// The card of the highest tier merged so far (tier 2 and up), preferring a type
// with a troop of that tier on the board that the new one can join.
std::optional<int> Autoplay::ChosenCard() {
    std::vector<std::optional<Troop>> board = ReadBoard();
    // Starting at tier 1 means any type that passes the check for tier 2 beats the initial value.
    int best = -1, bestTier = 1;
    bool bestPairs = false;
    for (int type = 0; type < TYPE_COUNT; ++type) {
        const int tier = static_cast<int>(GetNumber(LATEST_TIER[type]).value_or(-1));
        if (tier < 2 || tier < bestTier) continue;
        const bool pairs = std::any_of(board.begin(), board.end(), [&](const auto& t) {
            return t && t->type == type && t->tier == tier && t->star == 0;
        });
        // A higher tier wins outright. At the same tier a type takes over only if it has a partner
        // on the board and the current best has none, so otherwise the lower type number stays. If
        // types 0, 1 and 4 have reached tiers 3, 4 and 4 and only type 4 has a partner, the choice
        // moves from 0 to 1 to 4.
        if (tier > bestTier || (pairs && !bestPairs)) {
            best = type;
            bestTier = tier;
            bestPairs = pairs;
        }
    }
    if (best < 0) return std::nullopt;
    // Cards are numbered tier by tier, six types in each: type 4 at tier 4 is card 4 + 6 x 3 = 22.
    return best + TYPE_COUNT * (bestTier - 1);
}

// Eight tier-1 troops of one type merge into one of tier 2: a chosen tier-2 troop
// at twice the random recruit's price is the better buy.
bool Autoplay::BuyChosen() {
    // Requires the buy button to exist before the screen is opened, so the bot does not walk into
    // a screen where it cannot finish the purchase.
    if (!Exists("uiBuyTroop.buyTroop") || !Reachable("uiMenu.buyTroop")) return false;
    std::optional<long long> money = GetNumber("GameManager.Money");
    std::optional<long long> bought = GetNumber("GameManager.TotalBuy");
    // With 3 bought so far this asks for 3 x 400 + 400 = 1600, twice what Recruit would need at
    // the same count.
    if (!money || !bought || *money < *bought * CHOSEN_PRICE_STEP + CHOSEN_PRICE_STEP) return false;
    std::vector<std::optional<Troop>> board = ReadBoard();
    if (std::none_of(board.begin(), board.end(), [](const auto& t) { return t && t->type < 0; })) return false;
    std::optional<int> card = ChosenCard();
    if (!card) return false;
    if (!Try("press uiMenu.buyTroop") || !WaitState("BUY_TROOP", SCREEN_SECONDS)) return false;
    Settle(SETTLE_SECONDS);
    const std::string cardPath = "uiBuyTroop.selectTroop[" + std::to_string(*card) + "]";
    // If the card does not come within reach in a second, nothing is bought and the steps below
    // simply lead back to the menu. The counter then shows no purchase and the caller's loop ends.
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
    long long cheapest = -1;
    // Works out the cheapest of the three prices first, to avoid opening the screen with too
    // little money for any of them. Levels 3, 1 and 2 cost 3000, 2000 and 2500, so 2000 is enough
    // to go in. An unreadable level counts as 1.
    for (const char* stat : {"GameManager.TempDmgUpgrade", "GameManager.TempRldUpgrade", "GameManager.TempBltUpgrade"}) {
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
    // Outside the tutorial the visit needs a close button, or the bot would have no regular way
    // out. The tutorial entry is taken even without one.
    if (!tutorial && (!Exists("uiBase.close") || !Reachable("uiMenu.armyBase[0]"))) return;
    if (!Try(tutorial ? "press uiMenu.armyBase[1]" : "press uiMenu.armyBase[0]") || !WaitState("BASE", SCREEN_SECONDS))
        return;
    Settle(SCREEN_SECONDS);
    // Presses whichever of the two tutorial buttons is in reach, for at most eight steps, and
    // stops as soon as neither can be pressed. Outside the tutorial this normally ends on the
    // first pass.
    for (int step = 0; step < 8; ++step)
        if (!(Reachable("uiBase.nextTutor[0]") && Try("press uiBase.nextTutor[0]")) &&
            !(Reachable("uiBase.nextTutor[1]") && Try("press uiBase.nextTutor[1]")))
            break;
    if (Reachable("uiBase.claim")) Try("press uiBase.claim");
    for (int i = 0; i < 3; ++i) {
        const std::string island = "uiBaseIsland[" + std::to_string(i) + "]";
        // Reach is asked again for each button, so an island built just now can also be upgraded
        // in the same visit if its button has come into reach.
        for (const char* button : {".build", ".upgrade"})
            if (Reachable(island + button)) Try("press " + island + button);
    }
    if (!PressWhenReady("uiBase.close", BUTTON_SECONDS)) ReachMenu();
    WaitState("MENU", SCREEN_SECONDS);
}

// The order matters: merging first frees tiles, and both ways of buying need a free tile. Chosen
// troops come before random ones, and the commander and the base get what money remains.
void Autoplay::Spend() {
    if (!ReachMenu()) return;
    if (Reachable("uiMenu.armyBase[1]")) VisitBase();  // the base tutorial holds the menu until it is done
    MergeAll();
    int recruits = 0;
    // The counter carries over into the next loop, so both kinds of purchase share one cap: after
    // 5 chosen troops at most 15 random ones follow. Merging after each purchase makes room for
    // the next.
    for (; recruits < MAX_RECRUITS_PER_VISIT && !host.Quitting() && BuyChosen(); ++recruits) MergeAll();
    for (; recruits < MAX_RECRUITS_PER_VISIT && !host.Quitting() && Recruit(); ++recruits) MergeAll();
    if (UpgradeCommander()) ReachMenu();
    VisitBase();
    ReachMenu();
}

// --- rounds ---

std::optional<engine::Vec2> Autoplay::ZombieOnScreen() {
    // Gives a point in window pixels, or nothing if there is no target, if it is off the screen or
    // if a control covers it. Only the nearest zombie is considered; when that one cannot be
    // tapped, no other is tried.
    engine::World& world = host.GetWorld();
    engine::World::Scope scope(world);
    auto* gm = world.FindObjectOfType<game::GameManager>(true);
    auto stage = gm ? gm->levelController.Lock() : nullptr;
    auto camera = gm ? gm->cam.Lock() : nullptr;
    if (!stage || !camera) return std::nullopt;
    // The zombie nearest the base is the one that loses the round.
    std::optional<engine::Vec3> nearest;
    for (const auto& entry : stage->zombieList) {
        auto zombie = entry.Lock();
        const game::Enemy* enemy = zombie ? zombie->GetComponent<game::Enemy>() : nullptr;
        if (!enemy || enemy->IsDead() || !zombie->ActiveInHierarchy()) continue;
        engine::Vec3 at = zombie->GetTransform().Position();
        // The base lies towards larger z, so the largest z is the zombie closest to it. With
        // zombies at z -20 and -5 the second is chosen.
        if (!nearest || at.z > nearest->z) nearest = at;
    }
    if (!nearest) return std::nullopt;
    const engine::Screen& s = world.GetScreen();
    engine::Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
    std::optional<engine::Vec2> point = camera->WorldToScreenPoint(*nearest + engine::Vec3{0, ZOMBIE_AIM_HEIGHT, 0}, size);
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

// True means the way out was pressed, not that the menu has been reached; callers go through
// ReachMenu afterwards. A horde round first tries its own home button and falls back to the pause
// screen.
bool Autoplay::LeaveRound(bool horde) {
    if (horde && PressWhenReady("uiGameplayHorde.home", BUTTON_SECONDS)) return true;
    const char* pause = horde ? "uiGameplayHorde.pause" : "uiGameplay.pause";
    return PressWhenReady(pause, BUTTON_SECONDS) && PressWhenReady("UIPause.home", BUTTON_SECONDS);
}

// Waits just a second for the pause button and gives up quietly, since pausing is an extra
// exercise and the round can go on without it.
void Autoplay::PauseAndResume(bool horde) {
    if (!PressWhenReady(horde ? "uiGameplayHorde.pause" : "uiGameplay.pause", 1)) return;
    Try("until shown UIPause timeout 5");
    RunFrames(30);
    // The round goes on after a three-second count.
    if (PressWhenReady("UIPause.resume", BUTTON_SECONDS)) Try("until Time.timeScale == 1 timeout 10");
}

bool Autoplay::CollectReward(const char* screen) {
    const std::string cont = std::string(screen) + ".cont";
    if (!PressWhenReady(cont, BUTTON_SECONDS)) return false;
    return Try("until UIManager.settledState != " + State() + " timeout " + Fixed(SCREEN_SECONDS, 1));
}

// Expects the round to be running already. Gives nothing if the round ends on an unexpected
// screen, or if the reward or the menu cannot be reached, even though the round itself was fought.
std::optional<RoundReport> Autoplay::FightRound(bool horde) {
    Note(horde ? "horde round" : "normal round");
    RoundReport report;
    report.horde = horde;
    report.level = static_cast<int>(GetNumber("GameManager.Level").value_or(0));
    const double start = GameTime();
    const double cap = horde ? options.hordeCap : options.normalCap;
    // The round counter moves only while pausing is switched on, and normal and horde rounds share
    // it. With pauseEvery at 3, the third, sixth and ninth rounds are paused.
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
            // Kills are read before leaving, while the round's counter still belongs to this
            // round. If leaving fails, left stays false and the code after the loop judges the
            // round by the screen it ended on.
            report.kills = static_cast<int>(GetNumber("GameManager.TempKill").value_or(0));
            left = LeaveRound(horde);
            break;
        }
        const bool shooting = played <= cap;
        if (shooting && options.useNuke && Reachable("uiTopPanel.nuke") && Try("press uiTopPanel.nuke"))
            Try("ads reward");
        if (shooting) TapNearestZombie();
        const double frame = host.GetWorld().GetTime().unscaledDeltaTime;
        // Turns the time between taps into frames: 0.5 s at 1/60 s a frame is 30 frames. With a
        // frame time of zero, as before the first step, one frame is run instead of dividing by
        // it.
        RunFrames(frame > 0 ? static_cast<int>(std::lround(options.tapSeconds / frame)) : 1);
    }
    report.seconds = GameTime() - start;
    if (left) {
        report.outcome = RoundReport::OUTCOME::LEFT;
    } else {
        report.kills = static_cast<int>(GetNumber("GameManager.TempKill").value_or(0));
        Try("until UIManager.settledState != " + std::string(horde ? "INGAME_HORDE" : "INGAME") + " timeout " +
            Fixed(SCREEN_SECONDS, 1));
        const std::string state = State();
        // Only a win screen counts as won. The horde's result screen counts as lost, because such
        // a round ends when a zombie gets through.
        if (state == "WIN") report.outcome = RoundReport::OUTCOME::WON;
        else if (state == "LOSE" || state == "RESULT") report.outcome = RoundReport::OUTCOME::LOST;
        else return std::nullopt;
        if (!CollectReward(state == "WIN" ? "uiWin" : state == "LOSE" ? "uiLose" : "uiResult")) return std::nullopt;
    }
    if (!ReachMenu()) return std::nullopt;
    // Read at the menu, after the reward has been collected, so the figure includes what this
    // round earned.
    report.money = static_cast<int>(GetNumber("GameManager.Money").value_or(0));
    return report;
}

std::optional<RoundReport> Autoplay::PlayNormalRound() {
    Spend();
    if (!ReachMenu() || !PressWhenReady("uiMenu.play", BUTTON_SECONDS) || !WaitState("INGAME", SCREEN_SECONDS))
        return std::nullopt;
    // Counted once the round has really begun, so failed starts do not bring the next horde round
    // closer.
    normalRoundsSinceHorde++;
    return FightRound(false);
}

std::optional<RoundReport> Autoplay::PlayHordeRound() {
    if (!ReachMenu() || !PressWhenReady("uiMenu.horde", BUTTON_SECONDS) || !WaitState("MENU_HORDE", SCREEN_SECONDS))
        return std::nullopt;
    // Reset as soon as the horde menu opens, before the round starts. If the start then fails, the
    // count towards hordeEvery begins anyway and the bot does not come straight back because of
    // it.
    normalRoundsSinceHorde = 0;
    if (!PressWhenReady("uiMenuHorde.play", BUTTON_SECONDS) || !WaitState("INGAME_HORDE", SCREEN_SECONDS))
        return std::nullopt;
    return FightRound(true);
}

// Each pass deals with the one screen now showing and then looks again, since closing one may
// reveal another. A step that fails is not reported; the next pass sees where it left things, and
// the number of passes limits the effort.
bool Autoplay::ReachMenu() {
    for (int step = 0; step < MAX_RECOVERY_STEPS && !host.Quitting(); ++step) {
        // Let a pending screen change land before judging where we are.
        Settle(SCREEN_SECONDS);
        // Checked before the state, because settings can lie over another screen and block the
        // buttons that the branches below need.
        if (Get("uiSettings.active") == "true" && Reachable("uiSettings.accept")) {
            Try("press uiSettings.accept");
            continue;
        }
        const std::string state = State();
        if (state == "MENU") return true;
        if (state == "LOADING") Try("until state MENU timeout 120");
        else if (state == "NEW_TROOP") CloseNewTroop();
        else if (state == "LEAVE") PressWhenReady("uiLeave.cancel", BUTTON_SECONDS);
        else if (state == "WIN") CollectReward("uiWin");
        else if (state == "LOSE") CollectReward("uiLose");
        else if (state == "RESULT") CollectReward("uiResult");
        else if (state == "MENU_HORDE") PressWhenReady("uiMenuHorde.normal", BUTTON_SECONDS);
        else if (state == "INGAME" || state == "INGAME_HORDE") {
            // A paused round is resumed first, since LeaveRound begins with buttons of the round
            // itself, which the pause screen may cover.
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
    // The last permitted pass may have been the one that reached the menu, so the state is read
    // once more.
    return !host.Quitting() && State() == "MENU";
}

// Only normal rounds count towards the number asked for. Horde rounds are added to the reports on
// top, so the result can hold more entries than that number.
std::vector<RoundReport> Autoplay::Play(int rounds, const std::function<void(const RoundReport&)>& onRound) {
    std::vector<RoundReport> reports;
    auto keep = [&](const RoundReport& r) {
        reports.push_back(r);
        if (onRound) onRound(r);
    };
    int failed = 0;  // rounds in a row that could not be played
    for (int played = 0; played < rounds && !host.Quitting();) {
        if (!ReachMenu()) break;
        const bool hordeDue = (options.hordeEvery > 0 && normalRoundsSinceHorde >= options.hordeEvery) ||
                              (options.hordeAfterLoss && lastNormalLost);
        if (hordeDue && Reachable("uiMenu.horde")) {
            // A horde round that cannot be played is let go without a problem entry as long as the
            // menu can be reached; the normal round still follows.
            if (auto r = PlayHordeRound()) keep(*r);
            else if (!ReachMenu()) break;
        }
        std::optional<RoundReport> r = PlayNormalRound();
        if (!r) {
            problems.push_back("a normal round could not be played from state " + State());
            Note(problems.back());
            // Gives up after three failures in a row or as soon as the menu is lost. One playable
            // round sets the count back to zero.
            if (++failed >= MAX_FAILED_ROUNDS || !ReachMenu()) break;
            continue;
        }
        failed = 0;
        // A round left at its time cap counts as not won here, so it too can bring on a horde
        // round.
        lastNormalLost = r->outcome != RoundReport::OUTCOME::WON;
        keep(*r);
        played++;
    }
    return reports;
}

// Gives lines such as "level 7: won, kills 42, money 1300, 58.3 s".
std::string Autoplay::Describe(const RoundReport& r) {
    std::string head = r.horde ? "horde" : "level " + std::to_string(r.level);
    return head + ": " + OutcomeWord(r.outcome) + ", kills " + std::to_string(r.kills) + ", money " +
           std::to_string(r.money) + ", " + Fixed(r.seconds, 1) + " s";
}

std::string Autoplay::Summary(const std::vector<RoundReport>& reports) {
    int horde = 0, won = 0, lost = 0, left = 0, highest = 0, money = 0;
    double seconds = 0;
    for (const RoundReport& r : reports) {
        horde += r.horde;
        won += r.outcome == RoundReport::OUTCOME::WON;
        lost += r.outcome == RoundReport::OUTCOME::LOST;
        left += r.outcome == RoundReport::OUTCOME::LEFT;
        // A win opens the next level: winning level 7 counts as 8 reached, losing it as 7.
        if (!r.horde) highest = std::max(highest, r.level + (r.outcome == RoundReport::OUTCOME::WON ? 1 : 0));
        // Overwritten each time rather than added up, since each report already holds the balance
        // after its round; the last one stands.
        money = r.money;
        seconds += r.seconds;
    }
    return "summary: " + std::to_string(reports.size()) + " rounds (" + std::to_string(horde) + " horde), " +
           std::to_string(won) + " won, " + std::to_string(lost) + " lost, " + std::to_string(left) + " left, level " +
           std::to_string(highest) + " reached, money " + std::to_string(money) + ", " + Fixed(seconds, 1) +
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
    const int normal = static_cast<int>(std::count_if(reports.begin(), reports.end(), [](auto& r) { return !r.horde; }));
    // Success takes three things at once: no error in the log, no problem met by the bot, and as
    // many normal rounds as asked for. Losing a round does not make the run fail.
    return errors == 0 && bot.Problems().empty() && normal == rounds ? 0 : 1;
}

// --- the balance report ---

namespace {

// Draws on a picture of three bytes a pixel, row by row from the top. It holds only a reference,
// so the picture must outlive it.
struct Canvas {
    Picture& picture;
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // Everything is drawn through this check, so the other methods may run over the edges
        // without harm.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        // In a picture 100 wide, the pixel at x 5, y 2 starts at byte (2 x 100 + 5) x 3 = 615.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
        picture.pixels[i] = r;
        picture.pixels[i + 1] = g;
        picture.pixels[i + 2] = b;
    }
    // Both corners are included and may come in any order, so equal corners paint one pixel.
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(x, y, r, g, b);
    }
    // Two pixels wide, so the curves read at a glance.
    void Line(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
        // One step for each pixel of the longer side leaves no gaps. The minimum of 1 prevents a
        // division by zero when both ends are the same point.
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= steps; ++i) {
            int x = x0 + (x1 - x0) * i / steps;
            int y = y0 + (y1 - y0) * i / steps;
            Fill(x, y, x + 1, y + 1, r, g, b);
        }
    }
    // Digits of a 3 x 5 font, `scale` pixels a dot; enough for the axis figures.
    void Number(int x, int y, int value, int scale) {
        static constexpr uint16_t DIGITS[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                                0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
        const std::string text = std::to_string(value);
        for (size_t c = 0; c < text.size(); ++c) {
            // Each character serves as an index, so the value must not be negative: a minus sign
            // has no glyph.
            const uint16_t glyph = DIGITS[text[c] - '0'];
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph & (1u << (14 - (row * 3 + col)))) {
                        // A digit takes four dots across, three for itself and one as a gap. At
                        // scale 2 the next digit starts 8 pixels further on.
                        int px = x + static_cast<int>(c) * 4 * scale + col * scale;
                        Fill(px, y + row * scale, px + scale - 1, y + row * scale + scale - 1, 40, 40, 40);
                    }
        }
    }
};

}  // namespace

// Row i holds level i + 1. Horde rounds, rounds that were left and levels outside the range are
// passed over, so attempts are made up of wins and losses alone.
std::vector<BalanceReport::Row> BalanceReport::Collect(const std::vector<std::vector<RoundReport>>& runs, int levels) {
    std::vector<Row> rows(static_cast<size_t>(std::max(levels, 0)));
    for (int i = 0; i < levels; ++i) rows[static_cast<size_t>(i)].level = i + 1;
    for (const auto& run : runs) {
        // Marks levels once per run, however often they were tried. A run that loses level 4 twice
        // and then wins it adds 3 attempts and 1 win, but 1 seed.
        std::vector<bool> seen(rows.size(), false);
        for (const RoundReport& r : run) {
            if (r.horde || r.level < 1 || r.level > levels || r.outcome == RoundReport::OUTCOME::LEFT) continue;
            Row& row = rows[static_cast<size_t>(r.level - 1)];
            row.attempts++;
            row.wins += r.outcome == RoundReport::OUTCOME::WON;
            row.seconds += r.seconds;
            seen[static_cast<size_t>(r.level - 1)] = true;
        }
        for (size_t i = 0; i < rows.size(); ++i) rows[i].seeds += seen[i];
    }
    return rows;
}

// Every level gets a line, even one with no attempts, so the line number always gives the level.
std::string BalanceReport::Csv(const std::vector<Row>& rows) {
    std::string text = "level,win_rate,mean_round_seconds,attempts,seeds,boss\n";
    for (const Row& r : rows)
        text += std::to_string(r.level) + "," + Fixed(r.WinRate(), 3) + "," + Fixed(r.MeanSeconds(), 1) + "," +
                std::to_string(r.attempts) + "," + std::to_string(r.seeds) + "," +
                (game::SpawnRules::IsBossLevel(r.level) ? "1" : "0") + "\n";
    return text;
}

Picture BalanceReport::Plot(const std::vector<Row>& rows, int width, int height) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255)};
    Canvas c{picture};
    const int left = 48, right = width - 16, top = 16, bottom = height - 40;
    const int levels = static_cast<int>(rows.size());
    // With no levels, or with margins that leave no room, the plain white picture is returned.
    if (levels == 0 || right <= left || bottom <= top) return picture;
    // Spreads the levels from edge to edge: in a width of 640 with 60 levels, level 1 falls on 48,
    // level 30 on 331 and level 60 on 624. The minimum of 1 avoids dividing by zero when there is
    // a single level.
    auto x = [&](int level) { return left + (right - left) * (level - 1) / std::max(levels - 1, 1); };
    // Rows count downwards, so the share is taken off the bottom. At a height of 400, 0 lies on
    // row 360, 0.5 on 188 and 1 on 16.
    auto y = [&](double share) { return bottom - static_cast<int>(std::lround(share * (bottom - top))); };
    for (int q = 0; q <= 4; ++q) c.Fill(left, y(q / 4.0), right, y(q / 4.0), 225, 225, 225);
    // Painted before the axes and curves, so the pale bands stay behind them.
    for (const Row& r : rows)
        if (game::SpawnRules::IsBossLevel(r.level)) {
            c.Fill(x(r.level) - 1, top, x(r.level) + 1, bottom, 255, 215, 215);
            c.Fill(x(r.level) - 2, bottom + 2, x(r.level) + 2, bottom + 8, 210, 30, 30);
        }
    c.Fill(left, top, left, bottom, 40, 40, 40);
    c.Fill(left, bottom, right, bottom, 40, 40, 40);
    // Round lengths are drawn as a share of the longest mean, so both curves use the same 0 to 1
    // height.
    double longest = 0;
    for (const Row& r : rows) longest = std::max(longest, r.MeanSeconds());
    // A plain flag rather than an optional pair: g++ -O2 warns through the optional.
    bool joined = false;
    std::pair<int, int> lastWin{0, 0}, lastLength{0, 0};
    for (const Row& r : rows) {
        if (r.attempts == 0) {  // a level no seed reached leaves a gap
            joined = false;
            continue;
        }
        std::pair<int, int> win{x(r.level), y(r.WinRate())};
        std::pair<int, int> length{x(r.level), y(longest > 0 ? r.MeanSeconds() / longest : 0)};
        if (joined) {
            // The win rate is drawn second and so stays visible where the two curves cross.
            c.Line(lastLength.first, lastLength.second, length.first, length.second, 60, 110, 220);
            c.Line(lastWin.first, lastWin.second, win.first, win.second, 20, 150, 60);
        }
        c.Fill(win.first - 1, win.second - 1, win.first + 1, win.second + 1, 20, 150, 60);
        lastWin = win;
        lastLength = length;
        joined = true;
    }
    c.Number(left - 14, y(0) - 5, 0, 2);
    c.Number(left - 14, y(1) - 5, 1, 2);
    // With few levels some of these come out as 0 and are skipped, or repeat and are drawn again
    // in the same place.
    for (int level : {1, levels / 4, levels / 2, 3 * levels / 4, levels})
        if (level >= 1) c.Number(x(level) - 4, bottom + 14, level, 2);
    if (longest > 0) c.Number(right - 40, top + 4, static_cast<int>(std::lround(longest)), 2);  // seconds at the top of the blue scale
    return picture;
}

namespace {


std::vector<RoundReport> PlaySeed(SessionOptions options, std::ostream& out) {
    GameSession session(options);
    session.Start();
    SessionHost host(session);
    Autoplay bot(host);
    std::vector<RoundReport> reports;
    // Asks for one normal round at a time, because how many rounds a level takes depends on
    // losses. It stops once the level has passed the last one wanted or the rounds reach the cap.
    // Since horde rounds count here too, the final call can go slightly past the cap.
    while (static_cast<int>(reports.size()) < BalanceReport::MAX_ROUNDS && !host.Quitting() &&
           bot.GetNumber("GameManager.Level").value_or(1) <= BalanceReport::LEVELS) {
        std::vector<RoundReport> got = bot.Play(1);
        // No report at all means the bot is stuck; going on could repeat that forever.
        if (got.empty()) break;
        reports.insert(reports.end(), got.begin(), got.end());
    }
    double seconds = 0;
    for (const RoundReport& r : reports) seconds += r.seconds;
    out << "seed " << options.seed << ": level " << bot.GetNumber("GameManager.Level").value_or(0) << " after "
        << reports.size() << " rounds, " << Fixed(seconds, 0) << " s of game time in rounds" << std::endl;
    if (!host.Quitting()) host.Quit();
    return reports;
}

// A round as one line of text between processes, and back.
std::string Encode(const RoundReport& r) {
    // Field order and count must match what Decode reads. The outcome travels as its number and
    // the time with three decimals.
    return std::to_string(r.level) + " " + std::to_string(static_cast<int>(r.outcome)) + " " + std::to_string(r.horde) +
           " " + std::to_string(r.kills) + " " + std::to_string(r.money) + " " + Fixed(r.seconds, 3) + "\n";
}

// A line without all six fields, or with an outcome outside 0 to 2, is dropped. The range is
// checked before the cast, so no value outside the enum gets through.
std::optional<RoundReport> Decode(const std::string& line) {
    RoundReport r;
    int outcome = 0, horde = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %lf", &r.level, &outcome, &horde, &r.kills, &r.money, &r.seconds) != 6 ||
        outcome < 0 || outcome > 2)
        return std::nullopt;
    r.outcome = static_cast<RoundReport::OUTCOME>(outcome);
    r.horde = horde != 0;
    return r;
}

// The seeds play side by side, one process each (a world belongs to the thread
// that steps it, and the log is the process's own), and send their rounds back
// through a pipe.
std::vector<std::vector<RoundReport>> PlaySeeds(const SessionOptions& base, const std::filesystem::path& scratch,
                                                std::ostream& out) {
    struct Child {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Child> children;
    // Text still waiting in the buffer would be copied into each child by the fork and printed
    // again from there.
    out.flush();
    for (int s = 0; s < BalanceReport::SEEDS; ++s) {
        SessionOptions options = base;
        // Base seed 16 gives 16, 17, 18 and so on, each with a data folder of its own, so the
        // saves do not overwrite one another.
        options.seed = base.seed + static_cast<uint64_t>(s);
        options.dataDir = scratch / ("seed-" + std::to_string(options.seed));
        int fds[2];
        // If a pipe or a process cannot be made, no more are started, but the children already
        // running are still collected below.
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string text;
            for (const RoundReport& r : PlaySeed(options, out)) text += Encode(r);
            // A write may take only part of the text, so it goes on from where the last one
            // stopped.
            for (size_t done = 0; done < text.size();) {
                ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            // The _exit below skips destructors and the flushing of buffers, so the child's
            // printed lines must be sent out here.
            out.flush();
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }
    std::vector<std::vector<RoundReport>> runs;
    for (const Child& child : children) {
        std::string text;
        char buffer[4096];
        // Reads until the child's end of the pipe closes. The parent closed its own copy before
        // the next fork, so no later child holds it open. Reading has to come before waitpid: a
        // child blocked on a full pipe would never exit. The other children may wait on their own
        // pipes meanwhile, until their turn.
        for (ssize_t n; (n = ::read(child.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        ::close(child.fd);
        ::waitpid(child.pid, nullptr, 0);
        std::vector<RoundReport> run;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (auto r = Decode(line)) run.push_back(*r);
        // A child that sent nothing still adds an empty run, which adds nothing in Collect.
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace

int BalanceReport::Run(const SessionOptions& base, const std::filesystem::path& csvFile, const PictureWriter& writer,
                       std::ostream& out) {
    // The seeds' data folders lie inside this one, so it must stay alive until PlaySeeds has
    // waited for every child.
    engine::ScratchFolder scratch("outpost16-balance");
    if (scratch.Path().empty()) {
        engine::Log::Error("balance report: no scratch folder for the runs");
        return 1;
    }
    out << "playing levels 1-" << LEVELS << " with " << SEEDS << " seeds side by side" << std::endl;
    std::vector<std::vector<RoundReport>> runs = PlaySeeds(base, scratch.Path(), out);
    std::vector<Row> rows = Collect(runs, LEVELS);
    std::ofstream csv(csvFile, std::ios::binary);
    csv << Csv(rows);
    // Flushing pushes the text out to the file, so a failed open and a failed write both show up
    // here.
    if (!csv.flush()) {
        engine::Log::Error("balance report: cannot write " + csvFile.string());
        return 1;
    }
    out << "wrote " << csvFile.string() << std::endl;
    // A missing writer is not a failure: the table has been written by now, so the result is still
    // 0.
    if (!writer) {
        out << "no picture writer in this build: the plot is left out" << std::endl;
        return 0;
    }
    // The plot goes next to the table under the same name: balance.csv gives balance.png.
    std::filesystem::path png = csvFile;
    png.replace_extension(".png");
    std::string error;
    if (!writer(png, Plot(rows), error)) {
        engine::Log::Error("balance report: " + error);
        return 1;
    }
    out << "wrote " << png.string() << std::endl;
    return 0;
}

int Autoplay::RunCommandLine(const LaunchOptions& launch, const PictureWriter& writer, std::ostream& out) {
    SessionOptions options = CommandLine::ToSessionOptions(launch);
    if (launch.balanceReport) return BalanceReport::Run(options, *launch.balanceReport, writer, out);
    // Declared outside the block and before the session, so the folder is destroyed only after the
    // session that plays on it.
    std::optional<engine::ScratchFolder> scratch;
    if (!launch.dataDir) {
        scratch.emplace("outpost16-autoplay");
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
