#pragma once

namespace app {

// One round the bot played.
struct RoundReport {
    enum class OUTCOME { WON, LOST, LEFT };  // LEFT: given up after the time cap
    int level = 0;                           // Level when the round started (horde: the normal level beside it)
    bool horde = false;
    OUTCOME outcome = OUTCOME::LOST;
    int kills = 0;       // TempKill when the round ended
    int money = 0;       // Money once the round's pay has landed and the menu is back
    double seconds = 0;  // game time from the start of play to the win or loss
};

}  // namespace app
