#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/GlObjects.h"
#include "frontend/TextAtlas.h"

namespace frontend {

// A line of text as white RGBA pixels, to be tinted when drawn: a slot of the
// cache's atlas, or a texture of its own for a line too large for it.
struct TextTexture {
    Texture own;
    GLuint texture = 0;                    // what to bind; 0 when the line cannot be drawn
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // its rectangle there, v0 the top row
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
};

// Renders text lines into textures and keeps them while they are in use: with
// SDL2_ttf on the desktop (TextCache.cpp), stb_truetype on the web
// (web/TextCacheStb.cpp); the keeping is shared (TextCacheKeep.cpp). Without
// the font files it logs one error, measures text roughly and draws none, so
// the game still runs.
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
    static constexpr uint64_t KEEP_FRAMES = 300;  // a text unseen for five seconds goes
    static constexpr size_t MAX_TEXTURES = 1024;  // a counter ticking every frame must not fill memory
    static std::string Key(const std::string& text, int pixelSize, bool bold);
    // Puts a rendered line (tightly packed rows, the top first) where it is drawn from.
    void Store(TextTexture& entry, int width, int height, const uint8_t* rgba);
    static int ClampSize(int pixelSize) { return std::clamp(pixelSize, MIN_PIXELS, MAX_PIXELS); }

    bool available = false;
    bool boldFile = false;
    uint64_t frame = 0;
    std::map<int, FontHandle> fonts;  // pixel size, negative for bold
    std::unordered_map<std::string, TextTexture> textures;
    TextAtlas atlas;
    std::unordered_map<std::string, float> widths;
};

}  // namespace frontend
