#pragma once

namespace engine {
class PreferenceStore;
}

namespace game {

class GameManager;

// A reward won on a reward screen and not yet in Money. It is kept in the store beside
// the record, and every step changes both in one flush, so the disk always holds
// Money + owed = what the player ends with: a kill between the win and the last coin
// neither loses the reward nor pays it twice.
class PendingReward {
public:
    static constexpr const char* KEY = "PendingReward";

    // What is owed now; 0 when nothing is (the key is absent then).
    static int Owed(const engine::PreferenceStore& store);
    // Adds `amount` (ignored unless > 0) to what is owed, and flushes.
    static void Owe(GameManager& game, int amount);
    // Adds `amount` to Money and takes as much off what is owed (never below 0), in one flush.
    static void Pay(GameManager& game, int amount);
    // Pays what a killed run still owed; start-up calls it once, after loading the record.
    static void PayOnStart(GameManager& game);

private:
    static void SetOwed(engine::PreferenceStore& store, int amount);
};

}  // namespace game
