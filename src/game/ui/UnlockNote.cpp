/*
 * Words the notes for locked menu parts, putting the wave requirement ahead of the way a card is
 * earned.
 */
#include "game/ui/UnlockNote.h"

namespace game {

std::string UnlockNote::AtWave(int wave) { return "UNLOCKS AT WAVE " + std::to_string(wave); }

std::string UnlockNote::ForCard(int id, int level) {
    if (id < 0) return "";
    // With six types, id 8 is type 2 of tier 2.
    const int type = id % TROOP_TYPE_COUNT;
    const int tier = id / TROOP_TYPE_COUNT + 1;
    const int wave = TROOP_UNLOCK_LEVEL[static_cast<size_t>(type)];
    if (!Opened(level, wave)) return AtWave(wave);
    return tier == 1 ? "RECRUIT ONE TO UNLOCK" : "MERGE UP TO UNLOCK";
}

}  // namespace game
