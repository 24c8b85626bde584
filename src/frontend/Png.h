#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// An 8-bit RGB image, rows from the top down, 3 bytes a pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A small PNG writer and reader of our own over zlib: truecolour, 8 bits a
// channel, no interlace. The reader also takes grey, grey-alpha and RGBA
// files of 8 bits, so checks can read what other tools wrote.
class Png {
public:
    static std::vector<uint8_t> Encode(const RgbImage& image);
    // Nothing (and why in `error`) for a file that is not such a PNG or is damaged.
    static std::optional<RgbImage> Decode(const std::vector<uint8_t>& bytes, std::string& error);

    static bool Write(const std::filesystem::path& path, const RgbImage& image, std::string& error);
    static std::optional<RgbImage> Read(const std::filesystem::path& path, std::string& error);
};

}  // namespace frontend
