/*
 * Holds a fixed table pairing an output folder and file name with the function that synthesizes
 * the sound, and turns it into WAV files. WriteAll walks the table in order, taking each recipe
 * through folder creation, synthesis, encoding and writing. AllSounds and FindSound hand out views
 * into that same constant table, so what they return stays valid for the whole run.
 */
#include "SoundSet.h"

#include <array>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

namespace sfxgen {
namespace {
constexpr std::array<SoundRecipe, 20> SOUNDS{{
    {"SFX", "Accept", false, MakeAccept},
    {"SFX", "BuyButton", false, MakeBuy},
    {"SFX", "Coin", false, MakeCoin},
    {"SFX", "Decline", false, MakeDecline},
    {"SFX", "Win", false, MakeWin},
    {"SFX", "Lose", false, MakeLose},
    {"SFX", "Gunshot_Pistol_Rifle_Sniper", false, MakeGun},
    {"SFX", "Gunshot2", false, MakeSniper},
    {"SFX", "MinigunShot", false, MakeMinigun},
    {"SFX", "Tank Shot", false, MakeTank},
    {"SFX", "Explode_01", false, MakeBomb},
    {"SFX", "Zombie_1", false, MakeZombie1},
    {"SFX", "Zombie_2", false, MakeZombie2},
    {"SFX", "Reloading", false, MakeReload},
    {"SFX", "Merge", false, MakeMerge},
    {"SFX", "Unlocking", false, MakeUnlock},
    {"SFX", "AgentShot", false, MakeAgentShot},
    {"SFX", "IONShot", false, MakeIonShot},
    {"SFX", "Flamethrower", true, MakeFlameLoop},
    {"BGM", "BGM", true, MakeMusic},
}};
}  // namespace

std::span<const SoundRecipe> AllSounds() { return SOUNDS; }

// Compares the bare name exactly, without folder or extension: "Coin" is found, "coin" gives
// nullptr.
const SoundRecipe* FindSound(std::string_view name) {
    for (const SoundRecipe& r : SOUNDS)
        if (name == r.name) return &r;
    return nullptr;
}

std::filesystem::path SoundFile(const std::filesystem::path& outDir, const SoundRecipe& recipe) {
    return outDir / recipe.folder / (std::string(recipe.name) + ".wav");
}

bool WriteAll(const std::filesystem::path& outDir, std::string& error) {
    for (const SoundRecipe& r : SOUNDS) {
        std::error_code ec;
        // A folder that already exists leaves ec clear, so a repeated run carries on.
        std::filesystem::create_directories(outDir / r.folder, ec);
        if (ec) {
            error = "cannot create " + (outDir / r.folder).string() + ": " + ec.message();
            return false;
        }
        if (!WriteFile(SoundFile(outDir, r), EncodeWav(r.make()), error)) return false;
    }
    return true;
}

}  // namespace sfxgen
