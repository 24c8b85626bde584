/*
 * Builds sound effects by summing notes, bells and noise bursts into one sample buffer, then
 * trimming, fading and scaling it to a set peak. Because FinishOneShot and FinishLoop rescale the
 * sum, the amplitudes given to the layers count only relative to one another. Functions that need
 * chance seed their own Random with a constant, so output repeats, but reordering the calls that
 * draw from it changes the sound. Filter acts on what the buffer holds so far, so its place among
 * the calls matters. The groans write samples directly, and the flame loop ends in a crossfade.
 */
#include "Effects.h"

#include <array>

namespace sfxgen {
namespace {
// Peaks by kind: interface sounds sit under the action, shots and blasts on top.
constexpr float UI_PEAK = 0.5f;
constexpr float CHIME_PEAK = 0.6f;
constexpr float SHOT_PEAK = 0.8f;
constexpr float BLAST_PEAK = 0.89f;

auto Fixed(float hz) {
    return [hz](float) { return hz; };
}

// A gunshot's crack: a very short burst of bright noise.
void AddCrack(Samples& out, Random& rng, float start, float cutoff, float amp, float decay) {
    // Eight decay times take the burst down to exp(-8), about 0.0003 of its level. That is under
    // the 0.001 of peak where TrimSilence cuts, so the end of the noise makes no step.
    AddNoise(out, rng, start, 8 * decay, BAND::HIGH, 0.7f, Fixed(cutoff),
             [=](float t) { return amp * Strike(t, 0.0005f, decay); });
}

// A falling sine under a shot or blast, felt more than heard.
void AddThump(Samples& out, float start, float from, float to, float amp, float decay) {
    // Times follow from decay: with 0.04 the pitch falls for 0.08 s, the note holds for 0.16 s and
    // has dropped to about 2% when the 0.03 s release takes it to zero.
    AddNote(out, {.start = start,
                  .hold = 4 * decay,
                  .freq = from,
                  .endFreq = to,
                  .glide = 2 * decay,
                  .amp = amp,
                  .attack = 0.002f,
                  .decay = decay,
                  .release = 0.03f});
}

}  // namespace

Samples MakeAccept() {
    Samples s;
    AddNote(s, {.hold = 0.07f,
                .freq = 700,
                .endFreq = 1050,
                .glide = 0.05f,
                .amp = 1,
                .attack = 0.003f,
                .decay = 0.035f,
                .release = 0.04f});
    // An octave above the first note, with the same glide time, so the two stay exactly an octave
    // apart all the way up.
    AddNote(s, {.hold = 0.05f,
                .freq = 1400,
                .endFreq = 2100,
                .glide = 0.05f,
                .amp = 0.12f,
                .wave = WAVE::TRIANGLE,
                .attack = 0.003f,
                .decay = 0.02f,
                .release = 0.03f});
    FinishOneShot(s, UI_PEAK);
    return s;
}

Samples MakeDecline() {
    Samples s;
    AddNote(s, {.hold = 0.1f,
                .freq = 520,
                .endFreq = 330,
                .glide = 0.09f,
                .amp = 1,
                .attack = 0.004f,
                .decay = 0.05f,
                .release = 0.05f});
    AddNote(s, {.hold = 0.1f,
                .freq = 520,
                .endFreq = 330,
                .glide = 0.09f,
                .amp = 0.2f,
                .wave = WAVE::TRIANGLE,
                .attack = 0.004f,
                .decay = 0.05f,
                .release = 0.05f});
    FinishOneShot(s, UI_PEAK);
    return s;
}

Samples MakeCoin() {
    Samples s;
    AddNote(s, {.hold = 0.065f, .freq = 988, .amp = 1, .wave = WAVE::TRIANGLE, .attack = 0.002f, .release = 0.008f});
    AddNote(s, {.hold = 0.065f, .freq = 1976, .amp = 0.25f, .attack = 0.002f, .release = 0.008f});
    // Starts the moment the first pair's hold ends, so their 8 ms release overlaps this attack and
    // leaves no gap between the two pitches.
    AddNote(s, {.start = 0.065f,
                .hold = 0.08f,
                .freq = 1319,
                .amp = 1,
                .wave = WAVE::TRIANGLE,
                .attack = 0.002f,
                .decay = 0.12f,
                .release = 0.25f});
    AddNote(s, {.start = 0.065f,
                .hold = 0.06f,
                .freq = 2638,
                .amp = 0.25f,
                .attack = 0.002f,
                .decay = 0.08f,
                .release = 0.15f});
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeBuy() {
    Random rng(0xB0B);
    Samples s;
    AddNoise(s, rng, 0, 0.05f, BAND::HIGH, 0.9f, Fixed(3000), [](float t) { return 0.5f * Strike(t, 0.001f, 0.008f); });
    AddNoise(s, rng, 0.03f, 0.05f, BAND::MID, 3, Fixed(1800), [](float t) { return 0.4f * Strike(t, 0.001f, 0.006f); });
    AddBell(s, 0.06f, 1568, 0.6f, 0.18f);
    AddBell(s, 0.13f, 2093, 0.7f, 0.25f);
    AddNoise(s, rng, 0.06f, 0.4f, BAND::MID, 1.5f, Fixed(6500), [](float t) { return 0.08f * Strike(t, 0.01f, 0.1f); });
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeWin() {
    Samples s;
    // C, E and G start 0.12 s apart and last 0.13 s with the release, so they join up; the fourth
    // step, at 0.36 s, is where the chord begins.
    constexpr std::array<float, 3> RUN{523.25f, 659.26f, 783.99f};
    for (size_t i = 0; i < RUN.size(); i++)
        AddNote(s, {.start = 0.12f * static_cast<float>(i),
                    .hold = 0.1f,
                    .freq = RUN[i],
                    .amp = 0.35f,
                    .wave = WAVE::SAW,
                    .attack = 0.01f,
                    .decay = 1.5f,
                    .release = 0.03f});
    constexpr std::array<float, 3> CHORD{1046.5f, 783.99f, 659.26f};
    for (size_t i = 0; i < CHORD.size(); i++)
        AddNote(s, {.start = 0.36f,
                    .hold = 0.75f,
                    .freq = CHORD[i],
                    .amp = i == 0 ? 0.35f : 0.18f,
                    .wave = WAVE::SAW,
                    .attack = 0.015f,
                    .decay = 1.5f,
                    .release = 0.3f,
                    .vibratoHz = 5.5f,
                    .vibratoCents = 12});
    // Softens the saws. It runs before the shimmer is added, since a 3200 Hz low-pass would
    // swallow most of the noise that lies above 6000 Hz.
    Filter(s, BAND::LOW, 0.7f, Fixed(3200));
    Random rng(0x717);
    AddNoise(s, rng, 0.36f, 0.9f, BAND::HIGH, 0.7f, Fixed(6000),
             [](float t) { return 0.03f * Strike(t, 0.005f, 0.3f); });
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeLose() {
    Samples s;
    constexpr std::array<float, 4> STEPS{392.0f, 369.99f, 349.23f, 329.63f};
    for (size_t i = 0; i < STEPS.size(); i++) {
        bool last = i + 1 == STEPS.size();
        Note n{.start = 0.32f * static_cast<float>(i),
               .hold = last ? 0.7f : 0.26f,
               .freq = STEPS[i],
               .endFreq = STEPS[i] * (last ? 0.94f : 0.97f),
               .amp = 0.6f,
               .wave = WAVE::TRIANGLE,
               .attack = 0.02f,
               .decay = 1.2f,
               .release = last ? 0.3f : 0.05f};
        // Vibrato is set before the first AddNote, so the square copy below carries it too and
        // both layers waver together.
        if (last) {
            n.vibratoHz = 6;
            n.vibratoCents = 30;
        }
        AddNote(s, n);
        n.wave = WAVE::SQUARE;
        n.amp = 0.15f;
        AddNote(s, n);
    }
    Filter(s, BAND::LOW, 0.7f, Fixed(2000));
    FinishOneShot(s, UI_PEAK - 0.05f);  // held tones sound louder than their peak says
    return s;
}

Samples MakeGun() {
    Random rng(0x6A5);
    Samples s;
    AddCrack(s, rng, 0, 2000, 1, 0.004f);
    // The cutoff drops from 6000 to 1200 Hz in 60 ms and then stays, so the blast opens bright and
    // dulls as it dies.
    AddNoise(
        s, rng, 0, 0.35f, BAND::LOW, 0.8f, [](float t) { return Sweep(t, 6000, 1200, 0.06f); },
        [](float t) { return 1.2f * Strike(t, 0.001f, 0.045f); });
    AddThump(s, 0, 160, 60, 0.6f, 0.04f);
    FinishOneShot(s, SHOT_PEAK);
    return s;
}

Samples MakeSniper() {
    Random rng(0x5419);
    Samples s;
    AddCrack(s, rng, 0, 2500, 1.2f, 0.01f);
    // By 0.14 s this body has fallen to about 0.28, so the echo, peaking at 0.3, is still heard
    // over it.
    AddNoise(
        s, rng, 0, 0.8f, BAND::LOW, 0.7f, [](float t) { return Sweep(t, 3000, 400, 0.3f); },
        [](float t) { return 0.9f * Strike(t, 0.001f, 0.12f); });
    // The shot's echo off distant walls, duller and later.
    AddNoise(s, rng, 0.14f, 0.6f, BAND::LOW, 0.7f, Fixed(1500),
             [](float t) { return 0.3f * Strike(t, 0.004f, 0.08f); });
    AddThump(s, 0, 110, 45, 0.5f, 0.1f);
    FinishOneShot(s, BLAST_PEAK);
    return s;
}

Samples MakeMinigun() {
    Random rng(0x3161);
    Samples s;
    AddCrack(s, rng, 0, 4000, 0.8f, 0.003f);
    AddNoise(
        s, rng, 0, 0.1f, BAND::MID, 1.2f, [](float t) { return Sweep(t, 1800, 900, 0.05f); },
        [](float t) { return 1.4f * Strike(t, 0.0005f, 0.018f); });
    AddNote(
        s,
        {.hold = 0.04f, .freq = 220, .endFreq = 110, .amp = 0.35f, .attack = 0.001f, .decay = 0.02f, .release = 0.02f});
    FinishOneShot(s, SHOT_PEAK);
    return s;
}

Samples MakeTank() {
    Random rng(0x7A2C);
    Samples s;
    AddCrack(s, rng, 0, 1500, 0.5f, 0.012f);
    AddNoise(
        s, rng, 0, 1.1f, BAND::LOW, 0.7f, [](float t) { return Sweep(t, 1800, 250, 0.4f); },
        [](float t) { return 1.0f * Strike(t, 0.003f, 0.22f); });
    AddThump(s, 0, 75, 32, 1.1f, 0.2f);
    // The barrel's metal ring sets it apart from a plain blast.
    AddNoise(s, rng, 0.01f, 0.3f, BAND::MID, 8, Fixed(700), [](float t) { return 0.5f * Strike(t, 0.002f, 0.05f); });
    FinishOneShot(s, BLAST_PEAK);
    return s;
}

Samples MakeBomb() {
    Random rng(0xB0B8);
    Samples s;
    AddCrack(s, rng, 0, 2000, 0.3f, 0.03f);
    AddNoise(
        s, rng, 0, 1.8f, BAND::LOW, 0.6f, [](float t) { return Sweep(t, 1200, 80, 1.2f); },
        [](float t) { return 1.2f * Strike(t, 0.01f, 0.5f); });
    // AddThump would tie the times to decay: at 0.45 it would hold for 1.8 s. Here the hold ends
    // at 1.0 s with about 11% left, which the 0.3 s release fades out.
    AddNote(s, {.hold = 1.0f,
                .freq = 55,
                .endFreq = 28,
                .glide = 0.8f,
                .amp = 1,
                .attack = 0.005f,
                .decay = 0.45f,
                .release = 0.3f});
    FinishOneShot(s, BLAST_PEAK);
    return s;
}

namespace {
// A groan: a buzzing low voice through three vowel formants that move from one vowel to another.
struct Groan {
    uint64_t seed;
    float seconds;
    float pitchFrom, pitchTo, pitchBump;  // the bump rises and falls over the groan
    float growlHz, growlDepth;            // a slow throb in the throat
    float breath;
    // Formant centres in Hz, matched by index to the filters and FORMANT_LEVEL in MakeGroan.
    std::array<float, 3> vowelFrom, vowelTo;
};

// Rises over the first 0.15 s and falls over the last 0.3 s; a groan of 1.1 s is at full level
// from 0.15 to 0.8 s. It ends at zero, and stays zero for t past the end.
float GroanEnvelope(float t, float seconds) {
    float rise = std::min(1.0f, t / 0.15f);
    float fall = std::clamp((seconds - t) / 0.3f, 0.0f, 1.0f);
    return rise * fall;
}

Samples MakeGroan(const Groan& g) {
    Random rng(g.seed);
    size_t total = Count(g.seconds);
    Samples s(total, 0.0f);
    // Filters carry state from sample to sample, so there is one per formant and they are made
    // outside the loop.
    std::array<StateVariableFilter, 3> formants{StateVariableFilter(6), StateVariableFilter(8), StateVariableFilter(9)};
    constexpr std::array<float, 3> FORMANT_LEVEL{1.0f, 0.6f, 0.25f};
    double phase = 0;
    for (size_t i = 0; i < total; i++) {
        float t = Time(i), x = t / g.seconds;
        // Halfway through MakeZombie2, x is 0.5 and the pitch is 70 - 4 + 14 = 80 Hz; the bump is
        // zero at both ends, so pitchFrom and pitchTo hold there.
        float pitch = g.pitchFrom + (g.pitchTo - g.pitchFrom) * x + g.pitchBump * std::sin(PI * x);
        pitch *= 1 + 0.02f * std::sin(2 * PI * 4.3f * t);
        phase += static_cast<double>(pitch) / SAMPLE_RATE;
        float voice = 2 * static_cast<float>(phase - std::floor(phase)) - 1 + g.breath * rng.Bipolar();
        float v = 0;
        for (size_t k = 0; k < formants.size(); k++)
            v += FORMANT_LEVEL[k] *
                 formants[k].Process(voice, g.vowelFrom[k] + (g.vowelTo[k] - g.vowelFrom[k]) * x).band;
        // Moves between 1 and 1 - growlDepth, so a depth of 0.6 dips to 0.4; a depth above 1 would
        // flip the sign.
        float growl = 1 - g.growlDepth * (0.5f + 0.5f * std::sin(2 * PI * g.growlHz * t));
        s[i] = v * growl * GroanEnvelope(t, g.seconds);
    }
    Filter(s, BAND::LOW, 0.7f, Fixed(2500));
    FinishOneShot(s, CHIME_PEAK);
    return s;
}
}  // namespace

Samples MakeZombie1() {
    return MakeGroan({.seed = 0x2011,
                      .seconds = 1.1f,
                      .pitchFrom = 105,
                      .pitchTo = 85,
                      .pitchBump = 0,
                      .growlHz = 23,
                      .growlDepth = 0.3f,
                      .breath = 0.15f,
                      .vowelFrom = {640, 1190, 2390},
                      .vowelTo = {300, 870, 2240}});
}

Samples MakeZombie2() {
    return MakeGroan({.seed = 0x2012,
                      .seconds = 1.3f,
                      .pitchFrom = 70,
                      .pitchTo = 62,
                      .pitchBump = 14,
                      .growlHz = 31,
                      .growlDepth = 0.6f,
                      .breath = 0.35f,
                      .vowelFrom = {730, 1090, 2440},
                      .vowelTo = {320, 800, 2300}});
}

namespace {
// One mechanical click: a tick of band noise and the short ring of the metal part.
void AddClick(Samples& s, Random& rng, float start, float pitch, float amp) {
    AddNoise(s, rng, start, 0.04f, BAND::MID, 2.5f, Fixed(pitch),
             [=](float t) { return 2.5f * amp * Strike(t, 0.0005f, 0.006f); });
    // The ring sits at 0.55 of the tick's pitch, 1760 Hz for 3200, and its decay of 0.02 s
    // outlasts the tick's 0.006 s.
    AddNote(s, {.start = start,
                .hold = 0.05f,
                .freq = pitch * 0.55f,
                .amp = 0.3f * amp,
                .attack = 0.001f,
                .decay = 0.02f,
                .release = 0.02f});
}
}  // namespace

Samples MakeReload() {
    Random rng(0x4E10);
    Samples s;
    AddClick(s, rng, 0.0f, 3200, 0.7f);  // magazine out
    AddClick(s, rng, 0.05f, 2200, 0.5f);
    AddClick(s, rng, 0.30f, 2600, 1.0f);  // magazine in, with a dull knock
    AddThump(s, 0.30f, 180, 120, 0.4f, 0.03f);
    AddClick(s, rng, 0.48f, 3800, 0.8f);  // bolt back and forward
    AddClick(s, rng, 0.53f, 3000, 0.9f);
    // Only the end of the buffer is trimmed, so the pauses between the clicks survive: the first
    // pair is over by 0.12 s and the next click comes at 0.30 s.
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeMerge() {
    Random rng(0x3E6E);
    Samples s;
    constexpr std::array<float, 8> RISE{1046.5f, 1174.7f, 1318.5f, 1568.0f, 1760.0f, 2093.0f, 2349.3f, 2637.0f};
    for (size_t i = 0; i < RISE.size(); i++) {
        float start = 0.055f * static_cast<float>(i);
        // Lasts 0.2 s with release against a step of 0.055 s, so up to four of these notes sound
        // at once.
        AddNote(s, {.start = start,
                    .hold = 0.15f,
                    .freq = RISE[i],
                    .amp = 0.5f,
                    .attack = 0.003f,
                    .decay = 0.12f,
                    .release = 0.05f});
        AddNote(s, {.start = start,
                    .hold = 0.08f,
                    .freq = 2 * RISE[i],
                    .amp = 0.12f,
                    .attack = 0.003f,
                    .decay = 0.06f,
                    .release = 0.03f});
    }
    // Twenty sparkles at random, starting from 0.1 to 0.6 s and pitched from 2500 to 6000 Hz. The
    // two draws can share one initializer because braces are evaluated left to right, unlike the
    // arguments of a call.
    for (int i = 0; i < 20; i++)
        AddNote(s, {.start = 0.1f + 0.5f * rng.Uniform(),
                    .hold = 0.06f,
                    .freq = 2500 + 3500 * rng.Uniform(),
                    .amp = 0.08f,
                    .attack = 0.002f,
                    .decay = 0.04f,
                    .release = 0.02f});
    // Swells as half a sine, zero at both ends and 0.12 at 0.25 s, while its band climbs; the
    // length, the sweep and the sine share the 0.5 s and must change together.
    AddNoise(
        s, rng, 0, 0.5f, BAND::MID, 2, [](float t) { return Sweep(t, 800, 5000, 0.5f); },
        [](float t) { return 0.12f * std::sin(PI * t / 0.5f); });
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeUnlock() {
    Samples s;
    // C lydian: the raised fourth is what makes it sound like magic.
    constexpr std::array<float, 7> RUN{523.25f, 659.26f, 783.99f, 987.77f, 1174.7f, 1480.0f, 1760.0f};
    for (size_t i = 0; i < RUN.size(); i++) AddBell(s, 0.07f * static_cast<float>(i), RUN[i], 0.45f, 0.4f);
    // The seventh bell starts at 0.42 s; this one waits until 0.56 s, skipping one 0.07 s step so
    // that it stands out as the goal.
    AddBell(s, 0.56f, 2093, 0.5f, 0.5f);
    for (float f : {523.25f, 783.99f, 1318.5f})
        AddNote(s, {.hold = 0.8f,
                    .freq = f,
                    .amp = 0.12f,
                    .attack = 0.2f,
                    .decay = 2,
                    .release = 0.6f,
                    .tremoloHz = 6,
                    .tremoloDepth = 0.3f});
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeAgentShot() {
    Samples s;
    AddNote(s, {.hold = 0.18f,
                .freq = 2200,
                .endFreq = 220,
                .glide = 0.16f,
                .amp = 0.7f,
                .wave = WAVE::SQUARE,
                .attack = 0.001f,
                .decay = 0.09f,
                .release = 0.04f});
    // Slightly off the square's pitch: the two beat at 22 Hz at the start and slow to 5 Hz at the
    // end of the glide, which gives a rough, electric edge.
    AddNote(s, {.hold = 0.18f,
                .freq = 2222,
                .endFreq = 225,
                .glide = 0.16f,
                .amp = 0.3f,
                .wave = WAVE::SAW,
                .attack = 0.001f,
                .decay = 0.09f,
                .release = 0.04f});
    Filter(s, BAND::LOW, 0.9f, Fixed(5000));
    FinishOneShot(s, UI_PEAK + 0.1f);
    return s;
}

Samples MakeIonShot() {
    Random rng(0x1011);
    Samples s;
    AddNote(s, {.hold = 0.12f, .freq = 180, .endFreq = 720, .amp = 0.5f, .attack = 0.03f, .release = 0.02f});
    // The 130 Hz hum gets 0.8 and its octave 0.4. Tremolo at 28 Hz dips to 0.2 of the level, quick
    // enough to be heard as a buzz rather than a pulse.
    for (float f : {130.0f, 260.0f})
        AddNote(s, {.start = 0.12f,
                    .hold = 0.4f,
                    .freq = f,
                    .amp = f < 200 ? 0.8f : 0.4f,
                    .attack = 0.004f,
                    .decay = 0.2f,
                    .release = 0.1f,
                    .tremoloHz = 28,
                    .tremoloDepth = 0.8f});
    AddNoise(
        s, rng, 0.12f, 0.5f, BAND::MID, 6, [](float t) { return Sweep(t, 900, 500, 0.4f); },
        [](float t) { return 1.2f * Strike(t, 0.003f, 0.15f); });
    FinishOneShot(s, CHIME_PEAK);
    return s;
}

Samples MakeFlameLoop() {
    Random rng(0xF1A3);
    constexpr float FADE = 0.25f;
    // The extra 0.25 s is rendered only to be blended into the start by MakeSeamless, which brings
    // 2.25 s back to the 2 s of the loop.
    float seconds = FLAME_LOOP_SECONDS + FADE;
    // Five throbs per loop, so the modulation repeats with it.
    float throb = 5 / FLAME_LOOP_SECONDS;
    Samples s;
    // At 2.5 Hz, moments 2 s apart lie at the same point of the throb, so the crossfade joins
    // equal levels.
    AddNoise(s, rng, 0, seconds, BAND::LOW, 0.6f, Fixed(700),
             [=](float t) { return 1 + 0.25f * std::sin(2 * PI * throb * t); });
    AddNoise(s, rng, 0, seconds, BAND::MID, 0.8f, Fixed(2500), [](float) { return 0.3f; });
    // Crackle: sparse pops of resonant noise.
    for (float t = 0; t < seconds - 0.05f; t += 0.01f + 0.05f * rng.Uniform()) {
        // Drawn one by one: the order of a call's arguments differs between compilers.
        float pitch = 2000 + 2500 * rng.Uniform();
        float amp = 0.4f + 0.8f * rng.Uniform();
        // Pops start before 2.2 s and last 0.03 s, so they end inside the 2.25 s already rendered.
        // A longer pop could grow the buffer, and the loop with it.
        AddNoise(s, rng, t, 0.03f, BAND::MID, 3, Fixed(pitch),
                 [amp](float x) { return amp * Strike(x, 0.0005f, 0.004f); });
    }
    // Must come before MakeSeamless: a filter run over the finished loop would not carry its state
    // from the last sample to the first, which would spoil the join.
    Filter(s, BAND::LOW, 0.7f, Fixed(5000));  // keeps the hiss from turning harsh
    MakeSeamless(s, Count(FADE));
    // FinishLoop has no fades at the ends, which would be heard as a dip at each repeat.
    FinishLoop(s, CHIME_PEAK);
    return s;
}

}  // namespace sfxgen
