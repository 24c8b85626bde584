/*
 * Renders the music loop from tables of chords, bass pattern and melody, placing notes by bar and
 * beat in seconds. Three buses of equal length keep the treatments apart: the pad is filtered, and
 * the arpeggio and melody are echoed, before they join the bass and drums in the mix. Rendering
 * runs past the end by TAIL, and WrapTail then adds that part to the start, so what still rings at
 * the end carries on over the repeat. Arpeggio and drums draw from one seeded Random, so their
 * order is part of the result.
 */
#include "Music.h"

#include <array>
#include <utility>
#include <vector>

namespace sfxgen {
namespace {
constexpr float BEAT = 60 / MUSIC_BPM;
constexpr float BAR = 4 * BEAT;
constexpr float TAIL = 4.0f;  // rendered past the end, then folded onto the start
constexpr float MUSIC_PEAK = 0.5f;

// Note 69 is 440 Hz and 12 steps double it, so the bass root 45 gives 110 Hz.
float Midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

struct Chord {
    int root;                // bass note
    std::array<int, 3> pad;  // close voicing, smooth from chord to chord
    std::array<int, 4> arp;  // chord tones the arpeggio walks over
};

// Am F C G.
constexpr std::array<Chord, 4> PROGRESSION{{
    {45, {57, 60, 64}, {57, 60, 64, 69}},
    {41, {57, 60, 65}, {53, 57, 60, 65}},
    {48, {55, 60, 64}, {55, 60, 64, 67}},
    {43, {55, 59, 62}, {55, 59, 62, 67}},
}};

// Wraps round the four chords, so bar 5 gets entry 1, the F chord.
const Chord& ChordOf(int bar) { return PROGRESSION[static_cast<size_t>(bar) % PROGRESSION.size()]; }
float BarStart(int bar) { return BAR * static_cast<float>(bar); }

// The melody of the second and third pass: (MIDI note or 0 for a rest, beats).
using Phrase = std::vector<std::pair<int, float>>;
// Each phrase fills one bar and its beats must add up to 4; a longer one would run into the next,
// as AddMelody restarts at the bar line. Eight phrases after the four bars of intro make up the 12
// bars.
const std::array<Phrase, 8>& Melody() {
    static const std::array<Phrase, 8> MELODY{{
        {{76, 1.5f}, {74, 0.5f}, {72, 1}, {69, 1}},
        {{77, 2}, {76, 1}, {72, 1}},
        {{76, 1.5f}, {79, 0.5f}, {76, 1}, {74, 1}},
        {{74, 3}, {0, 1}},
        {{81, 1.5f}, {79, 0.5f}, {76, 1}, {72, 1}},
        {{77, 1.5f}, {76, 0.5f}, {72, 1}, {69, 1}},
        {{67, 1}, {72, 1}, {76, 1}, {79, 1}},
        {{74, 2}, {71, 1}, {0, 1}},
    }};
    return MELODY;
}

void AddPad(Samples& bus) {
    for (int bar = 0; bar < MUSIC_BARS; bar++)
        for (int note : ChordOf(bar).pad) {
            // Holds for the whole bar and releases 0.8 s into the next, under that chord's 0.5 s
            // attack, so the chords melt together.
            Note n{.start = BarStart(bar),
                   .hold = BAR,
                   .freq = Midi(note),
                   .amp = 0.07f,
                   .wave = WAVE::TRIANGLE,
                   .attack = 0.5f,
                   .decay = 8,
                   .release = 0.8f};
            AddNote(bus, n);
            n.freq *= std::exp2(6.0f / 1200.0f);  // a slightly detuned twin for warmth
            n.wave = WAVE::SINE;
            n.amp = 0.05f;
            AddNote(bus, n);
        }
    Filter(bus, BAND::LOW, 0.7f, [](float) { return 1500.0f; });
}

void AddBass(Samples& bus) {
    // (beat, semitones over the root, beats held)
    constexpr std::array<std::array<float, 3>, 4> PATTERN{{{0, 0, 1.4f}, {1.5f, 0, 0.45f}, {2, 0, 0.9f}, {3, 7, 0.9f}}};
    for (int bar = 0; bar < MUSIC_BARS; bar++)
        for (const auto& [beat, interval, length] : PATTERN) {
            // In bar 0 the last entry starts at beat 3, or 2 s, and plays 45 + 7 = note 52, the
            // fifth.
            Note n{.start = BarStart(bar) + beat * BEAT,
                   .hold = length * BEAT,
                   .freq = Midi(ChordOf(bar).root + static_cast<int>(interval)),
                   .amp = 0.3f,
                   .attack = 0.01f,
                   .decay = 0.6f,
                   .release = 0.08f};
            AddNote(bus, n);
            n.wave = WAVE::TRIANGLE;
            n.amp = 0.1f;
            AddNote(bus, n);
        }
}

void AddArpeggio(Samples& bus, Random& rng) {
    constexpr std::array<size_t, 8> WALK{0, 1, 2, 1, 3, 2, 1, 2};
    for (int bar = 0; bar < MUSIC_BARS; bar++)
        for (size_t step = 0; step < WALK.size(); step++) {
            // Eighth notes, eight to the bar, up to 4 ms late. Timing and loudness are drawn in
            // separate statements, which keeps the order of draws fixed.
            float start = BarStart(bar) + static_cast<float>(step) * BEAT / 2 + 0.004f * rng.Uniform();
            float freq = Midi(ChordOf(bar).arp[WALK[step]]);
            float amp = 0.12f * (0.85f + 0.3f * rng.Uniform());
            AddNote(bus, {.start = start,
                          .hold = 0.3f,
                          .freq = freq,
                          .amp = amp,
                          .wave = WAVE::TRIANGLE,
                          .attack = 0.003f,
                          .decay = 0.25f,
                          .release = 0.1f});
            AddNote(bus, {.start = start,
                          .hold = 0.2f,
                          .freq = 2 * freq,
                          .amp = amp / 3,
                          .attack = 0.003f,
                          .decay = 0.15f,
                          .release = 0.08f});
        }
}

void AddMelody(Samples& bus) {
    const int firstBar = static_cast<int>(PROGRESSION.size());
    for (size_t phrase = 0; phrase < Melody().size(); phrase++) {
        float t = BarStart(firstBar + static_cast<int>(phrase));
        for (const auto& [note, beats] : Melody()[phrase]) {
            if (note > 0) {
                // Cut 0.05 s short so that neighbouring notes stay distinct; at half a beat 0.28 s
                // is left.
                Note n{.start = t,
                       .hold = beats * BEAT - 0.05f,
                       .freq = Midi(note),
                       .amp = 0.22f,
                       .attack = 0.04f,
                       .decay = 2.5f,
                       .release = 0.15f,
                       .vibratoHz = 5,
                       .vibratoCents = 8};
                AddNote(bus, n);
                n.wave = WAVE::TRIANGLE;
                n.amp = 0.05f;
                AddNote(bus, n);
            }
            // Rests move the time on too, which is why this stands outside the if.
            t += beats * BEAT;
        }
    }
}

void AddDrums(Samples& bus, Random& rng) {
    for (int bar = 0; bar < MUSIC_BARS; bar++) {
        for (int beat = 0; beat < 4; beat++) {
            float offbeat = BarStart(bar) + (static_cast<float>(beat) + 0.5f) * BEAT;
            float amp = 0.05f * (0.8f + 0.4f * rng.Uniform());
            AddNoise(
                bus, rng, offbeat, 0.15f, BAND::HIGH, 0.7f, [](float) { return 7000.0f; },
                [=](float t) { return amp * Strike(t, 0.001f, 0.025f); });
        }
        if (bar < static_cast<int>(PROGRESSION.size())) continue;  // the kick waits for the melody
        for (float beat : {0.0f, 2.0f})
            AddNote(bus, {.start = BarStart(bar) + beat * BEAT,
                          .hold = 0.25f,
                          .freq = 90,
                          .endFreq = 45,
                          .glide = 0.08f,
                          .amp = 0.35f,
                          .attack = 0.002f,
                          .decay = 0.12f,
                          .release = 0.05f});
    }
}

void MixInto(Samples& mix, const Samples& bus) {
    for (size_t i = 0; i < mix.size() && i < bus.size(); i++) mix[i] += bus[i];
}
}  // namespace

Samples MakeMusic() {
    Random rng(0x0B6A);
    size_t length = Count(MUSIC_SECONDS), total = Count(MUSIC_SECONDS + TAIL);
    Samples mix(total, 0.0f), pad(total, 0.0f), lead(total, 0.0f);
    AddPad(pad);
    AddArpeggio(lead, rng);
    AddMelody(lead);
    // A delay of 0.5 s, three quarters of a beat, puts the repeats between the beats. Echo works
    // on the whole bus, so arpeggio and melody must be in it first.
    AddEcho(lead, 0.75f * BEAT, 0.35f, 0.35f);
    AddBass(mix);
    AddDrums(mix, rng);
    MixInto(mix, pad);
    MixInto(mix, lead);
    // AddNote can grow a buffer, so the length is set again before the fold.
    mix.resize(total);
    WrapTail(mix, length);
    // Scaled after the fold, because the added tail can raise the peak.
    FinishLoop(mix, MUSIC_PEAK);
    return mix;
}

}  // namespace sfxgen
