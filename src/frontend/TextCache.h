#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/GlObjects.h"

namespace frontend {

// A line of text as a white RGBA texture, to be tinted when drawn; row 0 is the top.
struct TextTexture {
    Texture texture;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
};

// Renders text lines with SDL2_ttf into textures and keeps them while they are
// in use. Without the font files it logs one error, measures text roughly and
// draws none, so the game still runs.
class TextCache {
public:
    static constexpr const char* REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 256;

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool Available() const { return available; }
    // Width in pixels of `text` at `pixelSize`.
    float Measure(const std::string& text, int pixelSize, bool bold);
    // The texture of `text`, or nullptr when it cannot be drawn.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold);
    // Drops what has not been used for a while; once a frame.
    void EndFrame();

private:
    struct FontCloser {
        void operator()(void* font) const;
    };
    using FontHandle = std::unique_ptr<void, FontCloser>;
    void* Font(int pixelSize, bool bold);
    static std::string Key(const std::string& text, int pixelSize, bool bold);

    bool available = false;
    bool boldFile = false;
    uint64_t frame = 0;
    std::map<int, FontHandle> fonts;  // pixel size, negative for bold
    std::unordered_map<std::string, TextTexture> textures;
    std::unordered_map<std::string, float> widths;
};

}  // namespace frontend
