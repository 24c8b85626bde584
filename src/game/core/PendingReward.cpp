/*
 * Keeps the unpaid win reward as one integer in the preference store, raised by Owe and lowered by
 * Pay as the money is handed over. PayOnStart settles a leftover through the same Pay.
 */
#include "game/core/PendingReward.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/ClampToInt.h"
#include "game/core/GameManager.h"

namespace game {
int PendingReward::Owed(const engine::PreferenceStore& store) { return std::max(0, store.GetInt(KEY, 0)); }

void PendingReward::SetOwed(engine::PreferenceStore& store, int amount) {
    // Absent while nothing is owed, so a save that never won looks as it always did.
    if (amount > 0)
        store.SetInt(KEY, amount);
    else
        store.DeleteKey(KEY);
}

void PendingReward::Owe(GameManager& game, int amount) {
    if (amount <= 0) return;
    engine::PreferenceStore& store = game.GetWorld().Prefs();
    // Summed in 64 bits, since two large ints could overflow before the clamp.
    SetOwed(store, ClampToInt(static_cast<int64_t>(Owed(store)) + amount));
    store.Flush();
}

void PendingReward::Pay(GameManager& game, int amount) {
    engine::PreferenceStore& store = game.GetWorld().Prefs();
    engine::FlushGroup oneWrite(store);
    // With 50 owed, paying 80 gives -30, so SetOwed drops the key; a negative amount leaves the
    // debt unchanged.
    SetOwed(store, ClampToInt(static_cast<int64_t>(Owed(store)) - std::max(amount, 0)));
    game.AddMoney(amount);
}

void PendingReward::PayOnStart(GameManager& game) {
    const int owed = Owed(game.GetWorld().Prefs());
    if (owed <= 0) return;
    engine::Log::Info("Paying a reward of " + std::to_string(owed) + " won before the game was closed");
    Pay(game, owed);
}

}  // namespace game
