// Checks a screenshot of the window: png_check FILE WIDTH HEIGHT [X Y R G B]...
// Exits 0 when the file reads as a PNG of that size that shows a picture: many
// colours, no single colour covering nearly all of it, and each pixel X Y
// (origin top-left) of the same colour as R G B, give or take a little. Prints
// why it fails otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "frontend/Png.h"

namespace {

constexpr size_t MIN_COLOURS = 16;
constexpr double MAX_SHARE_OF_ONE_COLOUR = 0.97;
constexpr double MIN_BRIGHTNESS_DEVIATION = 4;  // in 0..255 steps
constexpr int COLOUR_TOLERANCE = 4;

// The pixels the command line names, after FILE WIDTH HEIGHT, five numbers each.
std::string WrongPixel(const frontend::RgbImage& image, int argc, char** argv) {
    for (int i = 4; i + 4 < argc; i += 5) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside";
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 3];
        for (int c = 0; c < 3; c++)
            if (std::abs(p[c] - std::atoi(argv[i + 2 + c])) > COLOUR_TOLERANCE)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p[0]) + " " +
                       std::to_string(p[1]) + " " + std::to_string(p[2]);
    }
    return "";
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "png_check: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 5 != 0) return Fail("usage: png_check FILE WIDTH HEIGHT [X Y R G B]...");
    std::string error;
    auto image = frontend::Png::Read(argv[1], error);
    if (!image) return Fail(error);
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (image->width != width || image->height != height)
        return Fail("size is " + std::to_string(image->width) + "x" + std::to_string(image->height) + ", want " +
                    std::to_string(width) + "x" + std::to_string(height));

    std::unordered_map<uint32_t, size_t> counts;
    double sum = 0, sumSquares = 0;
    const size_t pixels = image->pixels.size() / 3;
    for (size_t i = 0; i < pixels; i++) {
        const uint8_t* p = &image->pixels[i * 3];
        counts[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]]++;
        double brightness = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += brightness;
        sumSquares += brightness * brightness;
    }
    size_t top = 0;
    for (const auto& entry : counts) top = std::max(top, entry.second);
    const double mean = sum / static_cast<double>(pixels);
    const double deviation = std::sqrt(std::max(0.0, sumSquares / static_cast<double>(pixels) - mean * mean));
    std::printf("png_check: %dx%d, %zu colours, most common covers %.1f%%, brightness deviation %.1f\n", width, height,
                counts.size(), 100.0 * static_cast<double>(top) / static_cast<double>(pixels), deviation);
    if (counts.size() < MIN_COLOURS) return Fail("only " + std::to_string(counts.size()) + " colours");
    if (static_cast<double>(top) > MAX_SHARE_OF_ONE_COLOUR * static_cast<double>(pixels))
        return Fail("one colour covers almost the whole picture");
    if (deviation < MIN_BRIGHTNESS_DEVIATION) return Fail("the picture is nearly flat");
    if (std::string wrong = WrongPixel(*image, argc, argv); !wrong.empty()) return Fail(wrong);
    return 0;
}
