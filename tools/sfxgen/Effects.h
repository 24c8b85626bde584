#pragma once
#include "Synth.h"

namespace sfxgen {

// The game's one-shot effects and the flame loop. Each is a pure function of its own seed.
Samples MakeAccept();
Samples MakeBuy();
Samples MakeCoin();
Samples MakeDecline();
Samples MakeWin();
Samples MakeLose();
Samples MakeGun();
Samples MakeSniper();
Samples MakeMinigun();
Samples MakeTank();
Samples MakeBomb();
Samples MakeZombie1();
Samples MakeZombie2();
Samples MakeReload();
Samples MakeMerge();
Samples MakeUnlock();
Samples MakeAgentShot();
Samples MakeIonShot();
Samples MakeFlameLoop();

inline constexpr float FLAME_LOOP_SECONDS = 2.0f;

}  // namespace sfxgen
