#pragma once
#include "game/presentation/SFX.h"

namespace game {

// The feedback of a button press: a sound, then a 25 ms haptic tap unless
// vibration is switched off.
class TapFeedback {
public:
    static constexpr int HAPTIC_MS = 25;
    static void Tap(SFX sound);
    static void Haptic();
};

}  // namespace game
