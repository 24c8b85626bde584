/*
 * Maps a clip's resource path to a .wav file under the asset folder, answering with an empty path
 * when it refuses one.
 */
#include "frontend/audio/AudioAssets.h"

#include <algorithm>
#include <cctype>

namespace frontend {
namespace {
std::string Lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

std::filesystem::path AudioAssets::ClipFile(const std::filesystem::path& assetDir, const std::string& clipPath) {
    std::filesystem::path relative(clipPath);
    if (clipPath.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    std::filesystem::path file = assetDir;
    bool top = true;
    for (const auto& part : relative) {
        // A trailing slash yields an empty last part, so "Audio/" is refused too.
        if (part.empty() || part == ".." || part == ".") return {};
        file /= top ? Lower(part.string()) : part.string();
        top = false;
    }
    // Appended, not replaced: "Shot.v2" becomes "Shot.v2.wav".
    file += ".wav";
    return file;
}

std::filesystem::path AudioAssets::DefaultFolder() {
#ifdef OUTPOST_ASSET_DIR
    return OUTPOST_ASSET_DIR;
#else
    return "assets";
#endif
}

}  // namespace frontend
