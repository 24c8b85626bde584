/*
 * Plays effects, music and loops through the mixer on SDL's dummy driver and checks what counts as
 * playing and how many warnings were logged. SetUp picks the driver and empties the shared log
 * before a test constructs its mixer, because the driver is chosen when the audio device is
 * opened. Effects are counted together, music is a single track, and loops are told apart by the
 * key given to StartLoop. Faulty input is expected to end in silence and a limited number of
 * warnings, not in a failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "frontend/audio/MixerAudio.h"

using frontend::MixerAudio;
using frontend::MixerSettings;

namespace {

constexpr const char* BOMB = "Audio/SFX/Explode_01";  // long enough to still sound when checked
constexpr const char* FLAME = "Audio/SFX/Flamethrower";
constexpr const char* MUSIC = "Audio/BGM/BGM";

// Each comparison adds 1 for a warning and 0 for a line of another level.
int Warnings() {
    int count = 0;
    for (const engine::LogLine& line : engine::Log::TakeSince()) count += line.level == engine::LogLevel::WARNING;
    return count;
}

// SDL's dummy driver mixes in real time without speakers, so a machine without
// sound runs these as it would a real device.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The log is shared by the whole process, so lines from an earlier test would otherwise be
        // counted by Warnings.
        engine::Log::Clear();
        engine::Log::SetEcho(false);
    }
};

TEST_F(MixerAudioTest, WithoutADeviceItWarnsOnceAndStaysSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Constructed only after the driver name was replaced; SetUp overwrites the name again for the
    // next test.
    MixerAudio audio;
    EXPECT_FALSE(audio.Active());
    audio.PlayEffect(BOMB, 1);
    audio.PlayMusic(MUSIC, true, 1);
    audio.StartLoop("flame", FLAME, 1);
    audio.StopLoop("flame");
    audio.StopMusic();
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_FALSE(audio.LoopPlaying("flame"));
}

TEST_F(MixerAudioTest, EffectsOverlapUpToTheChannelCount) {
    MixerAudio audio(frontend::AudioAssets::DefaultFolder(), MixerSettings{.effectChannels = 3});
    ASSERT_TRUE(audio.Active());
    audio.PlayEffect(BOMB, 1);
    audio.PlayEffect(BOMB, 1);
    EXPECT_EQ(audio.EffectsPlaying(), 2);
    // With two effects already sounding this makes five requests for three channels; the surplus
    // is absorbed without a warning.
    for (int i = 0; i < 3; i++) audio.PlayEffect(BOMB, 0.5f);
    EXPECT_EQ(audio.EffectsPlaying(), 3);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(MixerAudioTest, MusicAndLoopsStartAndStop) {
    MixerAudio audio;
    ASSERT_TRUE(audio.Active());
    audio.PlayMusic(MUSIC, true, 1);
    audio.PlayMusic(MUSIC, true, 1);  // a restart, not a second track
    audio.StartLoop("flame", FLAME, 1);
    audio.StartLoop("flame", FLAME, 1);
    // The same clip as the effects, but held under its own key, so stopping "flame" must leave it
    // running.
    audio.StartLoop("engine", BOMB, 1);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_TRUE(audio.LoopPlaying("flame"));
    EXPECT_TRUE(audio.LoopPlaying("engine"));
    EXPECT_EQ(audio.EffectsPlaying(), 0) << "loops keep to their own channels";
    audio.StopLoop("flame");
    audio.StopMusic();
    EXPECT_FALSE(audio.LoopPlaying("flame"));
    EXPECT_TRUE(audio.LoopPlaying("engine"));
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(MixerAudioTest, MissingBrokenAndEscapingClipsWarnOnceEachAndPlayNothing) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("outpost16-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "audio" / "SFX");
    // Starts with the right tag but holds no valid sound. The temporary stream closes at the end
    // of the statement, so the file is complete before the mixer reads it.
    std::ofstream(dir / "audio" / "SFX" / "Broken.wav") << "RIFF not really a sound";
    {
        // The inner block destroys the mixer before its folder is removed.
        MixerAudio audio(dir);
        ASSERT_TRUE(audio.Active());
        for (int i = 0; i < 3; i++) {
            audio.PlayEffect("Audio/SFX/Missing", 1);
            audio.PlayEffect("Audio/SFX/Broken", 1);
            audio.PlayEffect("../../etc/passwd", 1);
            audio.PlayMusic("Audio/BGM/Broken", true, 1);
            audio.StartLoop("flame", "Audio/SFX/Broken", 1);
        }
        EXPECT_EQ(audio.EffectsPlaying(), 0);
        EXPECT_FALSE(audio.MusicPlaying());
        EXPECT_FALSE(audio.LoopPlaying("flame"));
        // Fifteen requests name four different bad paths: the loop reuses the broken effect's
        // path, and the music path is a separate one with no file behind it.
        EXPECT_EQ(Warnings(), 4);
    }
    std::filesystem::remove_all(dir);
}

// The window makes one for every new world while the old world may still hold its own.
TEST_F(MixerAudioTest, ANewOutputSharesTheDeviceAndStartsInSilence) {
    // Held by pointer so that the first output can be destroyed while the second is still in use.
    auto first = std::make_shared<MixerAudio>();
    first->PlayMusic(MUSIC, true, 1);
    first->StartLoop("flame", FLAME, 1);
    auto second = std::make_shared<MixerAudio>();
    EXPECT_TRUE(second->Active());
    EXPECT_FALSE(second->MusicPlaying());
    EXPECT_FALSE(second->LoopPlaying("flame"));
    first.reset();
    second->PlayEffect(BOMB, 1);
    EXPECT_EQ(second->EffectsPlaying(), 1) << "the device outlives the first output";
}

TEST_F(MixerAudioTest, VolumesOutsideTheRangeAreHarmless) {
    MixerAudio audio;
    audio.SetEffectVolume(-3);
    audio.SetMusicVolume(NAN);
    audio.SetLoopVolume(40);
    audio.PlayEffect(BOMB, 2);
    // A volume below the range still starts the track, so MusicPlaying reports true.
    audio.PlayMusic(MUSIC, true, -1);
    audio.StartLoop("flame", FLAME, NAN);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
