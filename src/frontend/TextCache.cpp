/*
 * Renders text lines with SDL2_ttf as white pixels and caches them beside their widths and the
 * opened fonts. The constructor decides whether text is available at all; if not, Measure
 * estimates and Get returns null. Otherwise Get clamps the size, looks the line up and, on a miss,
 * renders it, packs its rows tightly and hands them to Store.
 */
#include "frontend/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace frontend {
namespace {

constexpr float ROUGH_CHAR_WIDTH = 0.56f;  // ems per character when no font could be opened

TTF_Font* AsFont(void* f) { return static_cast<TTF_Font*>(f); }

}  // namespace

void TextCache::FontCloser::operator()(void* font) const {
    if (font) TTF_CloseFont(AsFont(font));
}

TextCache::TextCache() {
    if (!std::filesystem::exists(REGULAR_FONT)) {
        engine::Log::Error(std::string("text: font file ") + REGULAR_FONT +
                           " is missing (Debian package fonts-dejavu-core); text is not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("text: SDL2_ttf did not start: ") + TTF_GetError() + "; text is not drawn");
        return;
    }
    available = true;
    boldFile = std::filesystem::exists(BOLD_FONT);
    // Opening one size up front finds a file that exists but cannot be used. The failed entry is
    // cleared before the library is shut down.
    if (!Font(32, false)) {
        engine::Log::Error(std::string("text: cannot open ") + REGULAR_FONT + ": " + TTF_GetError() +
                           "; text is not drawn");
        fonts.clear();
        TTF_Quit();
        available = false;
    }
}

TextCache::~TextCache() {
    textures.clear();
    // Fonts must be closed before TTF_Quit, and the members would otherwise be destroyed only
    // after this body.
    fonts.clear();
    if (available) TTF_Quit();
}

void* TextCache::Font(int pixelSize, bool bold) {
    // Regular 32 has key 32 and bold 32 has key -32. This needs positive sizes, which ClampSize
    // ensures for the public methods.
    const int key = bold ? -pixelSize : pixelSize;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    const char* path = bold && boldFile ? BOLD_FONT : REGULAR_FONT;
    TTF_Font* font = TTF_OpenFont(path, pixelSize);
    if (font && bold && !boldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // synthesised bold
    // A null font is stored too, so a failed open is not tried again. The map owns the font and
    // callers only borrow it.
    fonts.emplace(key, FontHandle(font));
    return font;
}

float TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    if (text.empty()) return 0;
    void* font = available ? Font(pixelSize, bold) : nullptr;
    // The size counts bytes, not characters: 10 bytes at 20 pixels give 112.
    if (!font) return ROUGH_CHAR_WIDTH * static_cast<float>(pixelSize * static_cast<int>(text.size()));
    std::string key = Key(text, pixelSize, bold);
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(AsFont(font), text.c_str(), &w, &h) != 0) w = 0;
    // Above 4096 widths the whole map is emptied; a lost width is simply measured again.
    if (widths.size() > MAX_TEXTURES * 4) widths.clear();
    widths.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    if (!available || text.empty()) return nullptr;
    std::string key = Key(text, pixelSize, bold);
    if (auto it = textures.find(key); it != textures.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    TextTexture entry;
    entry.lastUsed = frame;
    void* font = Font(pixelSize, bold);
    SDL_Surface* rendered =
        font ? TTF_RenderUTF8_Blended(AsFont(font), text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (rgba) {
        // A surface's pitch may be larger than width × 4, so rows are copied one by one into the
        // tight layout Store expects.
        std::vector<uint8_t> rows(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        for (int y = 0; y < rgba->h; y++)
            std::copy_n(
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4,
                rows.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4);
        Store(entry, rgba->w, rgba->h, rows.data());
        SDL_FreeSurface(rgba);
    }
    // A text that failed stays cached as empty, so it is not rendered again every frame.
    auto [it, inserted] = textures.emplace(std::move(key), std::move(entry));
    // The pointer stays valid until its entry is removed, since an unordered_map does not move its
    // elements when it grows.
    return it->second.texture ? &it->second : nullptr;
}

}  // namespace frontend
