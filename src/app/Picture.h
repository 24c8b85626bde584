#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

// An 8-bit RGB picture, rows from the top down, 3 bytes a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
// Writes a picture as an image file; false (and why in `error`) when it cannot.
using PictureWriter =
    std::function<bool(const std::filesystem::path& path, const Picture& picture, std::string& error)>;

}  // namespace app
