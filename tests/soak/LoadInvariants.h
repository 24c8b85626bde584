#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace load {

// What must hold however long or however wildly the game is played. Each check
// gives a one-line description of what broke, or nothing.
class LoadInvariants {
public:
    // GameManager.Money and TempMoney are never below zero.
    static std::optional<std::string> MoneyNotNegative(engine::World& world);
    // The 48 board keys in the store name the troops that stand on the tiles.
    // Holds after every drop; skipped while the stage (and so the board) is being replaced.
    static std::optional<std::string> SavedBoardMatchesLive(engine::World& world);
    // GameManager.totalZombie counts the stage's zombies that are in the scene and not dying.
    // Checked while a round is on or the stage still holds the zombies of its round.
    static std::optional<std::string> ZombieCountMatchesLive(engine::World& world);
    // Every check above, in that order.
    static std::vector<std::string> CheckAll(engine::World& world);

    // Error lines written to the engine's log since the last call (which forgets them).
    static std::vector<std::string> TakeLogErrors();

    // Memory the process has in use now (resident set, /proc/self/statm), in bytes; 0 when unreadable.
    static long long ResidentBytes();
};

}  // namespace load
