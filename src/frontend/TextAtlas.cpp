/*
 * Packs text lines into one texture, created at the first line that fits. Add gets a spot from the
 * packer, uploads the pixels there and returns the rectangle as texture coordinates; a refusal
 * sets the full flag, which holds until Clear.
 */
#include "frontend/TextAtlas.h"

#include <algorithm>
#include <vector>

namespace frontend {

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > size || height > size) return std::nullopt;
    if (x + width > size) {  // a new shelf under the open one
        y += shelf + GAP;
        x = 0;
        shelf = 0;
    }
    if (y + height > size) return std::nullopt;
    Spot spot{x, y};
    x += width + GAP;
    shelf = std::max(shelf, height);
    return spot;
}

std::optional<TextAtlas::Slot> TextAtlas::Add(int width, int height, const uint8_t* rgba) {
    std::optional<ShelfPacker::Spot> spot = packer.Place(width, height);
    if (!spot) {
        full = true;
        return std::nullopt;
    }
    if (!page) {
        std::vector<uint8_t> clear(static_cast<size_t>(SIZE) * SIZE * 4, 0);
        page = MakeRgbaTexture(SIZE, SIZE, clear.data(), true);
    }
    gl::BindTexture(GL_TEXTURE_2D, page.Id());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const float s = static_cast<float>(SIZE);
    return Slot{page.Id(), static_cast<float>(spot->x) / s, static_cast<float>(spot->y) / s,
                static_cast<float>(spot->x + width) / s, static_cast<float>(spot->y + height) / s};
}

void TextAtlas::Clear() {
    // The texture keeps its pixels, but slots handed out earlier may now be overwritten.
    packer.Clear();
    full = false;
}

}  // namespace frontend
