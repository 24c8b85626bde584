#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfxgen {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr float PI = 3.14159265358979f;
using Samples = std::vector<float>;

inline size_t Count(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * SAMPLE_RATE + 0.5f); }
inline float Time(size_t sample) { return static_cast<float>(sample) / SAMPLE_RATE; }

// Seeded noise source (splitmix64): the same seed always gives the same sound.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next();
    float Uniform();  // [0, 1)
    float Bipolar();  // [-1, 1)

private:
    uint64_t state;
};

enum class WAVE { SINE, TRIANGLE, SQUARE, SAW };

// One sample at `phase` (in cycles). Square and saw carry only a few harmonics,
// so they stay soft and never alias.
float Oscillator(WAVE wave, double phase);

// Zero-delay state-variable filter: stable at any cutoff, which may change every sample.
class StateVariableFilter {
public:
    struct Output {
        float low, band, high;
    };
    explicit StateVariableFilter(float q = 0.707f) : damping(1.0f / std::max(q, 0.05f)) {}
    Output Process(float in, float cutoffHz);

private:
    float damping;
    float state1 = 0, state2 = 0;
};

enum class BAND { LOW, MID, HIGH };

// One tone: attack, exponential decay while held, then a linear release to silence.
struct Note {
    float start = 0;
    float hold = 0.1f;  // seconds until the release begins
    float freq = 440;
    float endFreq = 0;  // glides exponentially to this when non-zero
    float glide = 0;    // glide time; 0 glides over the whole hold
    float amp = 0.5f;
    WAVE wave = WAVE::SINE;
    float attack = 0.005f;
    float decay = 10;  // time constant of the decay while held
    float release = 0.05f;
    float vibratoHz = 0, vibratoCents = 0;
    float tremoloHz = 0, tremoloDepth = 0;
};

void AddNote(Samples& out, const Note& note);
// A struck bell: a few inharmonic partials, the higher ones dying sooner.
void AddBell(Samples& out, float start, float freq, float amp, float decay);
// Filters `out` from `from` on in place, the cutoff following `cutoff(t)`.
template <class Cutoff>
void Filter(Samples& out, BAND band, float q, Cutoff cutoff, size_t from = 0);
// Adds filtered white noise shaped by `gain(t)`, t counted from `start`.
template <class Cutoff, class Gain>
void AddNoise(Samples& out, Random& rng, float start, float seconds, BAND band, float q, Cutoff cutoff, Gain gain);
// A feedback echo; the buffer should have room for the tail.
void AddEcho(Samples& out, float delay, float feedback, float mix);

// Exponential decay from 1 with a short linear attack, for gain curves.
float Strike(float t, float attack, float decay);
// Exponential sweep from `from` to `to` over `seconds`, then holding `to`.
float Sweep(float t, float from, float to, float seconds);

// A one-shot: fades its first and last milliseconds to silence and scales its peak to `peak`.
void FinishOneShot(Samples& out, float peak);
// A loop: removes any offset and scales its peak; the ends are left alone.
void FinishLoop(Samples& out, float peak);
// Turns `out` (the loop plus `fade` more samples) into a loop of its first
// size - fade samples whose end runs on into its start.
void MakeSeamless(Samples& out, size_t fade);
// Folds everything past `length` back onto the start, so what rings over the
// loop's end sounds again at its beginning.
void WrapTail(Samples& out, size_t length);
float Peak(const Samples& s);

template <class Cutoff>
void Filter(Samples& out, BAND band, float q, Cutoff cutoff, size_t from) {
    StateVariableFilter filter(q);
    for (size_t i = from; i < out.size(); i++) {
        auto o = filter.Process(out[i], cutoff(Time(i - from)));
        out[i] = band == BAND::LOW ? o.low : band == BAND::MID ? o.band : o.high;
    }
}

template <class Cutoff, class Gain>
void AddNoise(Samples& out, Random& rng, float start, float seconds, BAND band, float q, Cutoff cutoff, Gain gain) {
    size_t first = Count(start), total = Count(seconds);
    if (out.size() < first + total) out.resize(first + total);
    StateVariableFilter filter(q);
    for (size_t i = 0; i < total; i++) {
        float t = Time(i);
        auto o = filter.Process(rng.Bipolar(), cutoff(t));
        float v = band == BAND::LOW ? o.low : band == BAND::MID ? o.band : o.high;
        out[first + i] += gain(t) * v;
    }
}

}  // namespace sfxgen
