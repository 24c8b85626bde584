#pragma once
#include "Synth.h"

namespace sfxgen {

// The round's music: a calm loop of twelve bars, Am F C G three times over.
// The first pass is pads, bass and arpeggio; the melody and a soft kick join after.
inline constexpr float MUSIC_BPM = 90;
inline constexpr int MUSIC_BARS = 12;
inline constexpr float MUSIC_SECONDS = MUSIC_BARS * 4 * 60 / MUSIC_BPM;

Samples MakeMusic();

}  // namespace sfxgen
