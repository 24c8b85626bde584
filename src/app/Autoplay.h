#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Picture.h"
#include "app/RoundReport.h"
#include "engine/core/Math.h"

namespace app {

// How the bot plays.
struct AutoplayOptions {
    int hordeEvery = 4;             // a horde round after every N normal rounds once horde opens; 0: never
    bool hordeAfterLoss = true;     // a lost level is retried after a horde round (its pay per kill), once horde opens
    bool useNuke = false;           // watch the video for the nuke when it is offered
    double tapSeconds = 0.12;       // real time between two taps at the field (a tap itself takes two frames)
    double normalCap = 600;         // seconds of game time before a normal round is given up
    double hordeCap = 120;          // seconds of game time a horde round is fought; it is left after twice that
    int pauseEvery = 0;             // pause and resume once in every Nth round; 0: never
    std::ostream* trace = nullptr;  // hears every console line the bot runs and what it printed
};

// A sensible player that plays only through the automation console: it presses
// the menus' buttons, drags equal troops onto each other with the real pointer,
// recruits when it can pay (the highest tier it has merged to, once it has one,
// before random recruits), upgrades the commander, claims and builds at the
// base, and during a round taps the screen where the nearest zombie stands.
// Screens that do not offer their buttons yet are left alone.
class Autoplay {
public:
    Autoplay(ConsoleHost& host, AutoplayOptions options = {});

    // Plays `rounds` normal rounds, with a horde round now and then between them;
    // `onRound` hears of each round as it ends. Stops early when the game cannot
    // be brought back to its menu.
    std::vector<RoundReport> Play(int rounds, const std::function<void(const RoundReport&)>& onRound = {});
    // From the main menu: spends, plays one normal round and comes back to the menu.
    std::optional<RoundReport> PlayNormalRound();
    // From the main menu: one horde round, then back to the normal menu.
    std::optional<RoundReport> PlayHordeRound();
    // At the main menu: merges, recruits, upgrades and visits the base while money allows.
    void Spend();
    // Drags equal troops together until no two are equal; the number of merges.
    int MergeAll();
    // Brings the game back to the normal main menu from wherever it is; false when that failed.
    bool ReachMenu();

    // Runs one console line and returns what it printed.
    std::string Run(std::string_view line);
    // Runs one console line; true when it printed no error.
    bool Try(std::string_view line);
    std::optional<std::string> Get(std::string_view path);
    std::optional<long long> GetNumber(std::string_view path);
    Console& GetConsole() { return console; }
    // Heard after every console line the bot ran, with the line (a drop follows every `drag`).
    std::function<void(std::string_view line)> afterCommand;
    // Lines the console printed that begin with "error:" although the bot did not expect them.
    const std::vector<std::string>& Problems() const { return problems; }

    // "level 3: won, kills 25, money 1450, 48.3 s" / "horde: lost, ...".
    static std::string Describe(const RoundReport& report);
    // Totals over a run of rounds, one line.
    static std::string Summary(const std::vector<RoundReport>& reports);
    // Plays `rounds` normal rounds on the session, printing a line a round and a
    // summary; 0 when every round was played without a log error or a problem.
    static int PlayAndReport(GameSession& session, int rounds, std::ostream& out);
    // `--autoplay LEVELS` or `--balance-report FILE`. Without --data-dir the bot
    // plays on a fresh folder, never on the player's own save. `writer` writes the
    // report's plot (empty: the CSV alone). Returns the exit code.
    static int RunCommandLine(const LaunchOptions& launch, const PictureWriter& writer, std::ostream& out);

private:
    struct Troop {
        int type = -1, tier = 0, star = 0;
        bool operator==(const Troop&) const = default;
    };
    std::vector<std::optional<Troop>> ReadBoard();  // nullopt: locked or missing; type -1: empty
    bool MergeOnce();
    bool Recruit();
    std::optional<int> ChosenCard();
    bool BuyChosen();
    bool UpgradeCommander();
    void VisitBase();
    bool CloseNewTroop();
    void Note(const std::string& text);
    std::string State();
    bool WaitState(std::string_view state, double seconds);
    void Settle(double seconds);
    bool PressWhenReady(std::string_view path, double seconds);
    bool Reachable(std::string_view path);
    bool Exists(std::string_view path);
    std::optional<RoundReport> FightRound(bool horde);
    void TapNearestZombie();
    std::optional<engine::Vec2> ZombieOnScreen();
    bool LeaveRound(bool horde);
    void PauseAndResume(bool horde);
    bool CollectReward(const char* screen);
    double GameTime();
    void RunFrames(int count);

    ConsoleHost& host;
    AutoplayOptions options;
    std::ostringstream out;
    Console console;
    std::vector<std::string> problems;
    int normalRoundsSinceHorde = 0;
    bool lastNormalLost = false;
    int roundsFought = 0;
};

}  // namespace app
