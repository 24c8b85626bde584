#pragma once
#include <string>

#include "game/board/TroopType.h"

namespace game {

// When the locked parts of the menus open, and the short note a tap on one of
// them gives. Waves are the level numbers the menus show ("WAVE 17").
class UnlockNote {
public:
    static constexpr int BASE_WAVE = 17;   // the first base button opens
    static constexpr int HORDE_WAVE = 25;  // horde mode opens

    static bool Opened(int level, int wave) { return level >= wave; }
    // "UNLOCKS AT WAVE 25".
    static std::string AtWave(int wave);
    // The note of a locked recruit card, id = type + 6 x (tier - 1): the wave of its
    // type while that is ahead, else how the card is earned (recruit one, or merge up).
    static std::string ForCard(int id, int level);
};

}  // namespace game
