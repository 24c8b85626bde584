/*
 * Checks AudioManager by giving it an output that writes down the calls it receives, then
 * comparing that log with what was asked for. The fixture puts the recorder into the world's
 * services before it creates the component. Most tests then register fake clips, run the loading
 * task frame by frame until it ends, call a play method and count the matching entries.
 * Registration has to come before loading, because a clip that is not registered leaves its slot
 * null and that sound silent.
 */
#include "game/presentation/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// What reached the speakers, in order.
struct Played {
    enum KIND { EFFECT, MUSIC, STOP_MUSIC, LOOP, STOP_LOOP };
    KIND kind;
    std::string clip;
    bool loop = false;
};

// Appends one entry per call and plays nothing. Volumes and the loop's first argument are dropped,
// so tests can compare kind, clip, loop flag and order, but not loudness. The two stop entries
// carry an empty clip.
class RecordingAudio : public engine::AudioOutput {
public:
    void PlayEffect(const std::string& clip, float) override { played.push_back({Played::EFFECT, clip}); }
    void PlayMusic(const std::string& clip, bool loop, float) override {
        played.push_back({Played::MUSIC, clip, loop});
    }
    void StopMusic() override { played.push_back({Played::STOP_MUSIC, ""}); }
    void StartLoop(const std::string&, const std::string& clip, float) override {
        played.push_back({Played::LOOP, clip, true});
    }
    void StopLoop(const std::string&) override { played.push_back({Played::STOP_LOOP, ""}); }

    // An empty clip matches any entry of the kind. With two Gunshot effects and one Bomb logged,
    // Count(EFFECT) is 3 and Count(EFFECT, SfxPath(6)) is 2.
    int Count(Played::KIND kind, const std::string& clip = "") const {
        int n = 0;
        for (const Played& p : played) n += p.kind == kind && (clip.empty() || p.clip == clip);
        return n;
    }
    std::vector<Played> played;
};

// Builds the full path an effect is registered under, so SfxPath(0) is the effects folder followed
// by "Accept".
std::string SfxPath(int i) { return std::string(Const::SFX_PATH) + AudioManager::SBSFX(i); }
const std::string MUSIC = std::string(Const::BGM_PATH) + "BGM";
const std::string FLAME = std::string(Const::SFX_PATH) + "Flamethrower";

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Services().audio = audio;
        manager = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    // Each clip gets its own path as its name, which lets a test tell from a filled slot which
    // path was loaded into it. A path passed as `except` stays unregistered, to play the part of a
    // missing file.
    void RegisterClips(const std::string& except = "") {
        std::vector<std::string> paths = {MUSIC, FLAME};
        for (int i = 0; i < Const::TOTAL_SFX; i++) paths.push_back(SfxPath(i));
        for (const std::string& p : paths)
            if (p != except) world.Resources().RegisterClip(p, engine::AudioClip{p, 1});
    }
    // Runs the loading to its end, one physics step per frame; returns the frames taken.
    int Preload() {
        // The limit of 1000 frames turns a loading that never ends into a failed expectation
        // instead of a hanging test run.
        engine::TaskHandle loading = manager->StartTask(manager->Preload());
        int frames = 0;
        while (loading.Running() && frames < 1000) {
            world.Step(engine::Time::FIXED_DELTA_TIME);
            frames++;
        }
        EXPECT_FALSE(loading.Running());
        return frames;
    }
    // A null slot becomes "(none)", so a clip that failed to load shows up as a readable mismatch
    // and not as a null dereference.
    std::string Name(const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->name : "(none)"; }

    // Declaration order matters here: the world reads the folder's path while it is being
    // constructed, and the scope needs the world. Destruction runs the other way, so the folder
    // outlives the world that uses it.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{.dataFolder = folder.Path(), .seed = 7}};
    engine::World::Scope scope{world};
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<AudioManager> manager;
};

TEST_F(AudioManagerTest, EffectFileNamesByValue) {
    struct Case {
        int tag;
        const char* file;
    };
    // Tags 0 and 17 are the ends of the named range, and 18 and -1 lie just outside it. Values
    // outside, up to the limits of int, must give an empty name.
    for (const Case& c : {Case{0, "Accept"}, Case{6, "Gunshot_Pistol_Rifle_Sniper"}, Case{9, "Tank Shot"},
                          Case{11, "Zombie_1"}, Case{12, "Zombie_2"}, Case{17, "IONShot"}, Case{18, ""}, Case{-1, ""},
                          Case{INT_MIN, ""}, Case{INT_MAX, ""}}) {
        EXPECT_EQ(AudioManager::SBSFX(c.tag), c.file) << c.tag;
    }
}

TEST_F(AudioManagerTest, PreloadLoadsEveryClipOneAfterTheOtherInOrder) {
    RegisterClips();
    engine::TaskHandle loading = manager->StartTask(manager->Preload());
    // Slots in loading order: the effects, then the music, then the flame loop.
    auto filled = [&] {
        std::vector<bool> out;
        for (auto& c : manager->SFXClip) out.push_back(c != nullptr);
        for (auto& c : manager->BGMClip) out.push_back(c != nullptr);
        return out;
    };
    size_t before = 0;
    for (int frame = 0; frame < 1000 && loading.Running(); frame++) {
        world.Step(engine::Time::FIXED_DELTA_TIME);
        std::vector<bool> now = filled();
        size_t count = std::count(now.begin(), now.end(), true);
        // A frame may fill one more slot or none. Going from 3 filled slots to 5 in a single step
        // would fail.
        ASSERT_LE(count, before + 1) << "two clips in one step at frame " << frame;
        // With `count` slots filled, the first `count` must be the filled ones. Flags of true,
        // false, true count 2, and the check then fails at slot 1.
        for (size_t i = 0; i < count; i++) ASSERT_TRUE(now[i]) << "slot " << i << " skipped at frame " << frame;
        before = count;
    }
    ASSERT_FALSE(loading.Running());
    ASSERT_EQ(manager->SFXClip.size(), static_cast<size_t>(Const::TOTAL_SFX));
    for (int i = 0; i < Const::TOTAL_SFX; i++) EXPECT_EQ(Name(manager->SFXClip[i]), SfxPath(i));
    ASSERT_EQ(manager->BGMClip.size(), 2u);
    EXPECT_EQ(Name(manager->BGMClip[0]), MUSIC);
    EXPECT_EQ(Name(manager->BGMClip[1]), FLAME);
}

TEST_F(AudioManagerTest, MissingClipLeavesItsSlotSilentAndTheRestLoads) {
    RegisterClips(SfxPath(static_cast<int>(SFX::COIN)));
    Preload();
    EXPECT_EQ(manager->SFXClip[static_cast<int>(SFX::COIN)], nullptr);
    // IONSHOT is tag 17, the last effect, so finding its clip shows that loading went on past the
    // gap left by the coin.
    EXPECT_EQ(Name(manager->SFXClip[static_cast<int>(SFX::IONSHOT)]), SfxPath(17));
    manager->PlaySFX(SFX::COIN);
    manager->PlaySFX(SFX::ACCEPT);
    // Two effects were requested and one is logged, so the request for the missing coin never
    // reached the output.
    EXPECT_EQ(audio->Count(Played::EFFECT), 1);
    EXPECT_EQ(audio->Count(Played::EFFECT, SfxPath(0)), 1);
}

TEST_F(AudioManagerTest, BeforePreloadEverythingIsSilent) {
    manager->PlaySFX(SFX::WIN);
    manager->PlayZombie();
    manager->PlayBGM(true);
    manager->PlayFlame(true);
    manager->MuteSound(true);
    // Stop calls are accepted because they make no sound; any entry that starts something fails.
    // An empty log passes too.
    for (const Played& p : audio->played) EXPECT_TRUE(p.kind == Played::STOP_MUSIC || p.kind == Played::STOP_LOOP);
}

TEST_F(AudioManagerTest, EffectsOverlapAsOneShots) {
    RegisterClips();
    Preload();
    manager->PlaySFX(SFX::GUN);
    manager->PlaySFX(SFX::GUN);
    manager->PlaySFX(SFX::BOMB);
    EXPECT_EQ(audio->Count(Played::EFFECT, SfxPath(6)), 2);
    EXPECT_EQ(audio->Count(Played::EFFECT, SfxPath(10)), 1);
}

TEST_F(AudioManagerTest, PlayZombiePicksEachGroanAboutHalfTheTime) {
    RegisterClips();
    Preload();
    constexpr int CALLS = 4000;
    for (int i = 0; i < CALLS; i++) manager->PlayZombie();
    int first = audio->Count(Played::EFFECT, SfxPath(static_cast<int>(SFX::ZOMBIE1)));
    int second = audio->Count(Played::EFFECT, SfxPath(static_cast<int>(SFX::ZOMBIE2)));
    // The sum shows that no call was silent and none picked another effect.
    EXPECT_EQ(first + second, CALLS);
    // The allowed range is 2000 plus or minus 200. A fair choice over 4000 calls has a standard
    // deviation of about 32, so a fair picker stays well inside it.
    EXPECT_NEAR(first, CALLS / 2, CALLS / 20);
}

TEST_F(AudioManagerTest, MuteSilencesEffectsButNotMusicAndStoresTheChoice) {
    // The mute choice is read back through GameManager, so this test adds one to the fixture's
    // world before muting.
    auto gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    RegisterClips();
    Preload();
    manager->MuteSound(true);
    EXPECT_FALSE(gm->Sound());
    manager->PlaySFX(SFX::ACCEPT);
    manager->PlayBGM(true);
    EXPECT_EQ(audio->Count(Played::EFFECT), 0);
    EXPECT_EQ(audio->Count(Played::MUSIC, MUSIC), 1);

    manager->MuteSound(false);
    EXPECT_TRUE(gm->Sound());
    manager->PlaySFX(SFX::ACCEPT);
    EXPECT_EQ(audio->Count(Played::EFFECT, SfxPath(0)), 1);
}

TEST_F(AudioManagerTest, MusicRestartsOnEveryStartAndLoops) {
    RegisterClips();
    Preload();
    manager->PlayBGM(true);
    manager->PlayBGM(true);
    // The second start must log a second MUSIC entry although the first music was never stopped.
    ASSERT_EQ(audio->Count(Played::MUSIC, MUSIC), 2);
    for (const Played& p : audio->played) {
        if (p.kind == Played::MUSIC) {
            EXPECT_TRUE(p.loop);
        }
    }
    manager->PlayBGM(false);
    EXPECT_EQ(audio->played.back().kind, Played::STOP_MUSIC);
}

TEST_F(AudioManagerTest, FlameLoopRestartsOnEachFlameAndStops) {
    RegisterClips();
    Preload();
    manager->PlayFlame(true);
    manager->PlayFlame(true);
    // As with the music, a second start without a stop between them must reach the output again.
    EXPECT_EQ(audio->Count(Played::LOOP, FLAME), 2);
    EXPECT_EQ(audio->Count(Played::MUSIC), 0);  // its own source, not the music's
    manager->PlayFlame(false);
    EXPECT_EQ(audio->played.back().kind, Played::STOP_LOOP);
}

}  // namespace
}  // namespace game
