#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Music.h"
#include "SoundSet.h"
#include "Wav.h"
#include "engine/PrefsTestFolder.h"
#include "frontend_audio/WavFile.h"

using namespace sfxgen;

namespace {

// Rendering the music takes a moment, so each sound is rendered once per run.
const Samples& Rendered(const SoundRecipe& recipe) {
    static std::map<std::string, Samples> cache;
    auto it = cache.find(recipe.name);
    if (it == cache.end()) it = cache.emplace(recipe.name, recipe.make()).first;
    return it->second;
}

float Rms(const Samples& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0;
}

// How far a sample typically moves from the one before it.
float StepRms(const Samples& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); i++) sum += std::pow(static_cast<double>(s[i] - s[i - 1]), 2);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - 1)));
}

struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
};

// Interface sounds must be over before the next tap, the minigun's shot before its next one.
constexpr Expected EXPECTED[] = {
    {"Accept", 0.05f, 0.3f},
    {"BuyButton", 0.3f, 1.5f},
    {"Coin", 0.15f, 0.6f},
    {"Decline", 0.05f, 0.3f},
    {"Win", 0.8f, 2.5f},
    {"Lose", 1.0f, 2.5f},
    {"Gunshot_Pistol_Rifle_Sniper", 0.1f, 0.6f},
    {"Gunshot2", 0.3f, 1.2f},
    {"MinigunShot", 0.04f, 0.15f},
    {"Tank Shot", 0.5f, 1.5f},
    {"Explode_01", 1.0f, 2.5f},
    {"Zombie_1", 0.6f, 2.0f},
    {"Zombie_2", 0.6f, 2.0f},
    {"Reloading", 0.4f, 1.0f},
    {"Merge", 0.3f, 1.2f},
    {"Unlocking", 0.8f, 3.0f},
    {"AgentShot", 0.1f, 0.5f},
    {"IONShot", 0.2f, 1.0f},
    {"Flamethrower", 1.0f, 4.0f},
    {"BGM", 30.0f, 40.0f},
};

TEST(SoundRecipes, EverySoundIsAudibleUnclippedAndOfItsLength) {
    ASSERT_EQ(AllSounds().size(), std::size(EXPECTED)) << "a sound without expectations, or one gone missing";
    for (const Expected& e : EXPECTED) {
        SCOPED_TRACE(e.name);
        const SoundRecipe* recipe = FindSound(e.name);
        ASSERT_NE(recipe, nullptr);
        const Samples& s = Rendered(*recipe);
        float seconds = static_cast<float>(s.size()) / SAMPLE_RATE;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(Peak(s), 0.2f);
        EXPECT_LT(Peak(s), 0.95f) << "too close to full scale";
        EXPECT_GT(Rms(s, 0, s.size()), 0.02f) << "close to silent";
    }
}

// A one-shot that starts or stops away from zero clicks when it plays.
TEST(SoundRecipes, OneShotsStartAndEndInSilence) {
    for (const SoundRecipe& r : AllSounds()) {
        if (r.loops) continue;
        SCOPED_TRACE(r.name);
        const Samples& s = Rendered(r);
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

// Played over and over, the last sample runs into the first: that step must look
// like any other step, and the level must not dip or swell around it.
TEST(SoundRecipes, LoopsJoinWithoutAClick) {
    int loops = 0;
    for (const SoundRecipe& r : AllSounds()) {
        if (!r.loops) continue;
        loops++;
        SCOPED_TRACE(r.name);
        const Samples& s = Rendered(r);
        EXPECT_LT(std::abs(s.front() - s.back()), 4 * StepRms(s));
        size_t edge = static_cast<size_t>(0.1f * SAMPLE_RATE);
        float whole = Rms(s, 0, s.size());
        EXPECT_GT(Rms(s, s.size() - edge, s.size()), 0.3f * whole);
        EXPECT_GT(Rms(s, 0, edge), 0.3f * whole);
    }
    EXPECT_EQ(loops, 2) << "the music and the flame loop";
}

// Noise hides a bad splice from the check above, so the crossfade is also shown
// on what cannot hide one: a tone that does not fit the loop, and steady noise.
TEST(SeamlessLoop, ATornToneJoinsSmoothlyAndNoiseKeepsItsLevel) {
    constexpr size_t LENGTH = SAMPLE_RATE, FADE = SAMPLE_RATE / 10;
    Samples tone(LENGTH + FADE);
    for (size_t i = 0; i < tone.size(); i++) tone[i] = std::sin(2 * PI * 100.3f * Time(i));
    MakeSeamless(tone, FADE);
    ASSERT_EQ(tone.size(), LENGTH);
    float biggestStep = 0;
    for (size_t i = 1; i < tone.size(); i++) biggestStep = std::max(biggestStep, std::abs(tone[i] - tone[i - 1]));
    EXPECT_LT(std::abs(tone.front() - tone.back()), 1.1f * biggestStep);

    Random rng(5);
    Samples noise(LENGTH + FADE);
    for (float& v : noise) v = rng.Bipolar();
    MakeSeamless(noise, FADE);
    float across = Rms(noise, 0, FADE), elsewhere = Rms(noise, FADE, noise.size());
    EXPECT_NEAR(across / elsewhere, 1.0f, 0.1f) << "the crossfade dips or swells";
}

TEST(SoundRecipes, MusicLoopsAtItsBarLength) {
    EXPECT_EQ(Rendered(*FindSound("BGM")).size(), static_cast<size_t>(std::lround(MUSIC_SECONDS * SAMPLE_RATE)));
}

// Two names wired to the same recipe would play the same sound for both.
TEST(SoundRecipes, NoTwoSoundsAreAlike) {
    std::set<std::vector<uint8_t>> seen;
    for (const SoundRecipe& r : AllSounds()) EXPECT_TRUE(seen.insert(EncodeWav(Rendered(r))).second) << r.name;
}

TEST(WavEncoding, WritesAPlainPcmHeaderAndClampedSamples) {
    WavFile wav = WavFile::Parse(EncodeWav({0.0f, 0.5f, -0.5f, 1.5f, -1.5f, NAN, 1e-5f}));
    ASSERT_EQ(wav.problem, "");
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 0, 0}));
    EXPECT_EQ(WavFile::Parse(EncodeWav({})).problem, "") << "an empty sound is still a valid file";
}

TEST(WavEncoding, WrittenFilesAreTheSameRenderingEveryTime) {
    PrefsTestFolder folder;
    std::string error;
    ASSERT_TRUE(WriteAll(folder.Path(), error)) << error;
    for (const SoundRecipe& r : AllSounds()) {
        SCOPED_TRACE(r.name);
        auto bytes = WavFile::ReadBytes(SoundFile(folder.Path(), r));
        EXPECT_EQ(WavFile::Parse(bytes).problem, "");
        EXPECT_TRUE(bytes == EncodeWav(Rendered(r))) << "differs from an earlier rendering";
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "SFX" / "Tank Shot.wav"));
}

TEST(WavEncoding, AnUnwritableFolderIsReportedNotThrown) {
    PrefsTestFolder folder;
    WriteTextFile(folder.Path() / "taken", "a file where the folder should go");
    std::string error;
    EXPECT_FALSE(WriteAll(folder.Path() / "taken", error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

}  // namespace
