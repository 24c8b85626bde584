/*
 * Checks that the clips the game loads and the sounds the generator renders are the same set, and
 * that clip paths turn into files only inside the asset folder. PreloadedPaths gives the game's
 * side of the comparison and AllSounds the generator's; one test walks each list and looks for its
 * entries on the other side. Files are found through AudioAssets::ClipFile and read back with
 * WavFile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SoundSet.h"
#include "content/audio/SoundCatalogue.h"
#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "frontend/audio/AudioAssets.h"
#include "frontend_audio/WavFile.h"
#include "game/core/Const.h"
#include "game/presentation/AudioManager.h"

namespace {

// Every resource path the audio manager loads at start-up.
std::vector<std::string> PreloadedPaths() {
    // Effect names come from the audio manager's own table, while the music and the flame loop are
    // added by hand; a further clip loaded outside that table has to be added here too.
    std::vector<std::string> paths;
    for (int i = 0; i < game::Const::TOTAL_SFX; i++)
        paths.push_back(game::Const::SFX_PATH + game::AudioManager::SBSFX(i));
    paths.push_back(std::string(game::Const::BGM_PATH) + "BGM");
    paths.push_back(std::string(game::Const::SFX_PATH) + "Flamethrower");
    return paths;
}

TEST(AudioAssets, ClipPathsNameFilesInsideTheAssetFolder) {
    const std::filesystem::path dir = "/assets";
    struct Case {
        const char* clipPath;
        const char* file;  // "" when refused
    };
    // An accepted path has its leading "Audio" turned to lower case and ".wav" added. Empty names,
    // absolute paths and "." or ".." parts give an empty path.
    const Case CASES[] = {
        {"Audio/SFX/Tank Shot", "/assets/audio/SFX/Tank Shot.wav"},
        {"Audio/BGM/BGM", "/assets/audio/BGM/BGM.wav"},
        {"Audio/SFX/Zombie_1", "/assets/audio/SFX/Zombie_1.wav"},
        {"", ""},
        {"Audio/SFX/", ""},
        {"/etc/passwd", ""},
        {"../secrets", ""},
        {"Audio/../../secrets", ""},
        {"Audio/./SFX/Coin", ""},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(frontend::AudioAssets::ClipFile(dir, c.clipPath), std::filesystem::path(c.file)) << c.clipPath;
}

// What the game hands the speakers is the clip's name: each must be a rendered file.
TEST(GeneratedSounds, EveryClipTheGameLoadsHasAFile) {
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{.dataFolder = folder.Path()}};
    content::SoundCatalogue::Register(world);
    for (const std::string& path : PreloadedPaths()) {
        SCOPED_TRACE(path);
        auto clip = world.Resources().Load(path).clip;
        ASSERT_TRUE(clip) << "not registered";
        // Resolved from the clip's name, not from the path it was loaded by, so a clip registered
        // under a wrong name fails here.
        auto file = frontend::AudioAssets::ClipFile(frontend::AudioAssets::DefaultFolder(), clip->name);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        WavFile wav = WavFile::Parse(WavFile::ReadBytes(file));
        EXPECT_EQ(wav.problem, "");
        EXPECT_GT(wav.Seconds(), 0.0f);
    }
}

// The reverse of the test above: a recipe whose folder and name match no loaded path is reported.
TEST(GeneratedSounds, EveryRenderedSoundIsOneTheGameLoads) {
    auto paths = PreloadedPaths();
    for (const sfxgen::SoundRecipe& r : sfxgen::AllSounds()) {
        std::string path = std::string("Audio/") + r.folder + "/" + r.name;
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path << " is never played";
    }
}

}  // namespace
