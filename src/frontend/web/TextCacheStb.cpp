// The web's text: the same TextCache as the desktop's, drawn with stb_truetype
// (SDL2_ttf is not there). Glyphs are rasterised once per size and weight into a
// glyph cache, and a line's texture is put together from them.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "frontend/TextCache.h"

namespace frontend {
namespace {

constexpr float ROUGH_CHAR_WIDTH = 0.56f;  // ems per character when no font could be opened
constexpr size_t MAX_GLYPHS = 8192;        // glyphs kept across every size

struct Glyph {
    int x0 = 0, y0 = 0, width = 0, height = 0;  // bitmap box against the pen on the baseline
    float advance = 0;
    std::vector<uint8_t> coverage;
};

// One font file at one pixel size, with the glyphs drawn so far.
struct FontFace {
    const stbtt_fontinfo* info = nullptr;
    float scale = 1;
    int ascent = 0;  // pixels above the baseline
    int height = 0;  // line height in pixels
    std::map<uint32_t, Glyph> glyphs;

    const Glyph& Get(uint32_t codepoint) {
        if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
        if (glyphs.size() > MAX_GLYPHS) glyphs.clear();
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(codepoint), &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(info, static_cast<int>(codepoint), scale, scale, &g.x0, &g.y0, &x1, &y1);
        g.width = std::max(0, x1 - g.x0);
        g.height = std::max(0, y1 - g.y0);
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        if (!g.coverage.empty())
            stbtt_MakeCodepointBitmap(info, g.coverage.data(), g.width, g.height, g.width, scale, scale,
                                      static_cast<int>(codepoint));
        return glyphs.emplace(codepoint, std::move(g)).first->second;
    }
};

// A font file read whole, as stb_truetype wants it kept.
struct FontFile {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;

    explicit FontFile(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok = !bytes.empty() && stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) != 0;
    }
};

FontFile& Regular() {
    static FontFile file(TextCache::REGULAR_FONT);
    return file;
}
FontFile& Bold() {
    static FontFile file(TextCache::BOLD_FONT);
    return file;
}

FontFace* AsFace(void* f) { return static_cast<FontFace*>(f); }

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> Decode(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; k++) {
            auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) good = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(good ? cp : 0xFFFD);
        i += good ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// Pen positions of each glyph and the whole advance, as the desktop's SDL2_ttf
// measures a line: each advance rounded to whole pixels (its hinted advances),
// and no kerning (it reads none from these fonts), so labels wrap alike.
float Advance(FontFace& face, const std::vector<uint32_t>& codepoints, std::vector<float>* pens) {
    float pen = 0;
    for (uint32_t codepoint : codepoints) {
        if (pens) pens->push_back(pen);
        pen += std::round(face.Get(codepoint).advance);
    }
    return pen;
}

}  // namespace

void TextCache::FontCloser::operator()(void* font) const { delete AsFace(font); }

TextCache::TextCache() {
    if (!Regular().ok) {
        engine::Log::Error(std::string("text: cannot read the font ") + REGULAR_FONT + "; text is not drawn");
        return;
    }
    available = true;
    boldFile = Bold().ok;
}

TextCache::~TextCache() {
    textures.clear();
    fonts.clear();
}

void* TextCache::Font(int pixelSize, bool bold) {
    const int key = bold ? -pixelSize : pixelSize;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    auto face = std::make_unique<FontFace>();
    face->info = bold && boldFile ? &Bold().info : &Regular().info;
    face->scale = stbtt_ScaleForMappingEmToPixels(face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * face->scale));
    face->height = face->ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * face->scale));
    void* raw = face.get();
    fonts.emplace(key, FontHandle(face.release()));
    return raw;
}

float TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    if (text.empty()) return 0;
    if (!available) return ROUGH_CHAR_WIDTH * static_cast<float>(pixelSize * static_cast<int>(text.size()));
    std::string key = Key(text, pixelSize, bold);
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    float width = std::ceil(Advance(*AsFace(Font(pixelSize, bold)), Decode(text), nullptr));
    if (widths.size() > MAX_TEXTURES * 4) widths.clear();
    widths.emplace(std::move(key), width);
    return width;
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
    FontFace& face = *AsFace(Font(pixelSize, bold));
    std::vector<uint32_t> codepoints = Decode(text);
    std::vector<float> pens;
    int width = static_cast<int>(std::ceil(Advance(face, codepoints, &pens)));
    int height = face.height;
    if (width > 0 && height > 0) {
        // White with the glyphs' coverage as alpha; overlapping glyphs keep the stronger cover.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
        for (size_t i = 0; i < codepoints.size(); i++) {
            const Glyph& g = face.Get(codepoints[i]);
            int left = static_cast<int>(std::lround(pens[i])) + g.x0;
            int top = face.ascent + g.y0;
            for (int y = 0; y < g.height; y++) {
                int ty = top + y;
                if (ty < 0 || ty >= height) continue;
                for (int x = 0; x < g.width; x++) {
                    int tx = left + x;
                    if (tx < 0 || tx >= width) continue;
                    uint8_t& a =
                        rgba[(static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) * 4 + 3];
                    a = std::max(
                        a, g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)]);
                }
            }
        }
        Store(entry, width, height, rgba.data());
    }
    // A text that failed stays cached as empty, so it is not rendered again every frame.
    auto [it, inserted] = textures.emplace(std::move(key), std::move(entry));
    return it->second.texture ? &it->second : nullptr;
}

}  // namespace frontend
