/*
 * Computes tones sample by sample and finishes buffers of them. AddNote and AddBell add to what a
 * buffer holds and lengthen it when needed, so layers can be stacked; sums may pass 1 until the
 * finishing step scales them. A one-shot ends with FinishOneShot. A loop is first cut to length by
 * MakeSeamless or WrapTail, which use the surplus at the end to hide the join, and then goes to
 * FinishLoop. AddEcho does not lengthen its buffer, so room for the echoes must be there
 * beforehand.
 */
#include "Synth.h"

#include <array>
#include <numeric>

namespace sfxgen {
namespace {
constexpr float TWO_PI = 2 * PI;

// Sum of the first harmonics of a square (odd ones) or a saw (all of them).
float Harmonics(double phase, int count, int step) {
    float sum = 0;
    for (int n = 1; n <= count; n += step)
        sum += std::sin(TWO_PI * static_cast<float>(n * phase)) / static_cast<float>(n);
    return sum;
}

float Fraction(double x) { return static_cast<float>(x - std::floor(x)); }

float NoteFrequency(const Note& n, float t) {
    float f = n.freq;
    // An endFreq of zero means a steady pitch, and a glide of zero means a glide over the whole
    // hold.
    if (n.endFreq > 0) f = Sweep(t, n.freq, n.endFreq, n.glide > 0 ? n.glide : n.hold);
    if (n.vibratoHz > 0) f *= std::exp2(n.vibratoCents / 1200.0f * std::sin(TWO_PI * n.vibratoHz * t));
    return f;
}

float NoteEnvelope(const Note& n, float t) {
    float level = t < n.attack ? t / n.attack : 1.0f;
    // Decay runs from the end of the attack and stops at hold, so the release fades in a straight
    // line from the level reached there. The decay must be above zero.
    level *= std::exp(-std::max(0.0f, std::min(t, n.hold) - n.attack) / n.decay);
    if (t > n.hold) level *= std::max(0.0f, 1 - (t - n.hold) / n.release);
    if (n.tremoloHz > 0) level *= 1 - n.tremoloDepth * (0.5f + 0.5f * std::sin(TWO_PI * n.tremoloHz * t));
    return level;
}
}  // namespace

uint64_t Random::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps 24 bits, as many as a float holds exactly, so the result can be 0 but not 1.
float Random::Uniform() { return static_cast<float>(static_cast<double>(Next() >> 40) / 16777216.0); }

float Random::Bipolar() { return Uniform() * 2 - 1; }

float Oscillator(WAVE wave, double phase) {
    switch (wave) {
        case WAVE::SINE: return std::sin(TWO_PI * Fraction(phase));
        case WAVE::TRIANGLE: return 1 - 4 * std::abs(Fraction(phase + 0.25) - 0.5f);
        // Harmonics 1, 3, 5 and 7 only, which limits aliasing; 0.85 brings their overshoot of
        // about 1.18 back to about 1.
        case WAVE::SQUARE: return 4 / PI * Harmonics(Fraction(phase), 7, 2) * 0.85f;
        case WAVE::SAW: return 2 / PI * Harmonics(Fraction(phase), 8, 1) * 0.85f;
    }
    return 0;
}

StateVariableFilter::Output StateVariableFilter::Process(float in, float cutoffHz) {
    float fc = std::clamp(cutoffHz, 10.0f, 0.45f * SAMPLE_RATE);
    float g = std::tan(PI * fc / SAMPLE_RATE);
    float a1 = 1 / (1 + g * (g + damping));
    float a2 = g * a1, a3 = g * a2;
    float v3 = in - state2;
    float v1 = a1 * state1 + a2 * v3;
    float v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2 * v1 - state1;
    state2 = 2 * v2 - state2;
    return {v2, v1, in - damping * v1 - v2};
}

void AddNote(Samples& out, const Note& note) {
    size_t first = Count(note.start), total = Count(note.hold + note.release);
    if (out.size() < first + total) out.resize(first + total);
    double phase = 0;
    for (size_t i = 0; i < total; i++) {
        float t = Time(i);
        // Phase is summed step by step, since frequency times time would jump about while the
        // pitch glides.
        phase += static_cast<double>(NoteFrequency(note, t)) / SAMPLE_RATE;
        out[first + i] += note.amp * NoteEnvelope(note, t) * Oscillator(note.wave, phase);
    }
}

void AddBell(Samples& out, float start, float freq, float amp, float decay) {
    constexpr std::array<float, 5> RATIO{1.0f, 2.0f, 3.01f, 4.17f, 5.43f};
    constexpr std::array<float, 5> LEVEL{1.0f, 0.45f, 0.22f, 0.12f, 0.06f};
    constexpr std::array<float, 5> LIFE{1.0f, 0.6f, 0.4f, 0.3f, 0.2f};
    for (size_t k = 0; k < RATIO.size(); k++) {
        float tau = decay * LIFE[k];
        AddNote(out, {.start = start,
                      .hold = 4 * tau,
                      .freq = freq * RATIO[k],
                      .amp = amp * LEVEL[k],
                      .attack = 0.002f,
                      .decay = tau,
                      .release = 0.02f});
    }
}

void AddEcho(Samples& out, float delay, float feedback, float mix) {
    size_t d = std::max<size_t>(1, Count(delay));
    Samples wet(out.size(), 0.0f);
    // Reads wet values already computed, so echoes repeat: with feedback and mix at 0.35 the first
    // adds 0.12 of the sound, the second 0.04. Feedback must stay below 1 for them to die out.
    for (size_t i = d; i < out.size(); i++) wet[i] = (out[i - d] + wet[i - d]) * feedback;
    for (size_t i = 0; i < out.size(); i++) out[i] += mix * wet[i];
}

float Strike(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Sweep(float t, float from, float to, float seconds) {
    float x = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
    // Equal ratios in equal times, as the ear hears pitch: 800 to 5000 Hz passes 2000 halfway.
    // Both ends must be above zero.
    return from * std::pow(to / from, x);
}

float Peak(const Samples& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

namespace {
// Cuts the tail once it has decayed below -60 dB of the peak: nobody hears it.
void TrimSilence(Samples& out) {
    float floor = 0.001f * Peak(out);
    size_t end = out.size();
    while (end > 0 && std::abs(out[end - 1]) <= floor) end--;
    // Leaves 10 ms after the last audible sample, room for the 8 ms fade-out in FinishOneShot.
    out.resize(std::min(out.size(), end + Count(0.01f)));
}

void Scale(Samples& out, float peak) {
    float now = Peak(out);
    if (now <= 0) return;
    for (float& v : out) v *= peak / now;
}
}  // namespace

void FinishOneShot(Samples& out, float peak) {
    TrimSilence(out);
    size_t in = std::min(out.size(), Count(0.001f)), fade = std::min(out.size(), Count(0.008f));
    for (size_t i = 0; i < in; i++) out[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < fade; i++) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    Scale(out, peak);
}

void FinishLoop(Samples& out, float peak) {
    if (out.empty()) return;
    float mean = std::accumulate(out.begin(), out.end(), 0.0f) / static_cast<float>(out.size());
    for (float& v : out) v -= mean;
    Scale(out, peak);
}

// Equal-power crossfade: the noise on either side is uncorrelated, so the level holds.
void MakeSeamless(Samples& out, size_t fade) {
    if (fade == 0 || out.size() <= 2 * fade) return;
    size_t length = out.size() - fade;
    for (size_t i = 0; i < fade; i++) {
        float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        // At the first sample the end part dominates, and it is what followed the last sample
        // kept, so the repeat runs on without a step.
        out[i] = out[i] * std::sin(0.5f * PI * x) + out[length + i] * std::cos(0.5f * PI * x);
    }
    out.resize(length);
}

void WrapTail(Samples& out, size_t length) {
    // A tail longer than the loop goes round again through the modulo. The length must not be
    // zero.
    for (size_t i = length; i < out.size(); i++) out[(i - length) % length] += out[i];
    out.resize(length);
}

}  // namespace sfxgen
