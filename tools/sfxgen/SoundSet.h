#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "Synth.h"

namespace sfxgen {

// One generated file: <folder>/<name>.wav, the name being the last part of the
// game's resource path ("Audio/SFX/Tank Shot" -> SFX/"Tank Shot.wav").
struct SoundRecipe {
    const char* folder;
    const char* name;
    bool loops;
    Samples (*make)();
};

std::span<const SoundRecipe> AllSounds();
const SoundRecipe* FindSound(std::string_view name);
std::filesystem::path SoundFile(const std::filesystem::path& outDir, const SoundRecipe& recipe);
// Generates and writes every sound under `outDir`; false with `error` set on the first failure.
bool WriteAll(const std::filesystem::path& outDir, std::string& error);

}  // namespace sfxgen
