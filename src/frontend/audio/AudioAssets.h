#pragma once
#include <filesystem>
#include <string>

namespace frontend {

// Where the generated sound files live, and which file a clip's resource path names.
class AudioAssets {
public:
    // "Audio/SFX/Tank Shot" -> <assetDir>/audio/SFX/Tank Shot.wav: the top folder is
    // lower case on disk. Empty for a path that is empty, absolute or climbs out with "..".
    static std::filesystem::path ClipFile(const std::filesystem::path& assetDir, const std::string& clipPath);
    // The folder the build renders the sounds into.
    static std::filesystem::path DefaultFolder();
};

}  // namespace frontend
