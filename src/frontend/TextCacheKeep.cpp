#include "frontend/TextCache.h"

// What both text back ends keep alike: the cache key and the sweep.
namespace frontend {

std::string TextCache::Key(const std::string& text, int pixelSize, bool bold) {
    return std::to_string(bold ? -pixelSize : pixelSize) + '\x1f' + text;
}

void TextCache::Store(TextTexture& entry, int width, int height, const uint8_t* rgba) {
    entry.width = width;
    entry.height = height;
    if (std::optional<TextAtlas::Slot> slot = atlas.Add(width, height, rgba)) {
        entry.texture = slot->texture;
        entry.u0 = slot->u0;
        entry.v0 = slot->v0;
        entry.u1 = slot->u1;
        entry.v1 = slot->v1;
        return;
    }
    entry.own = MakeRgbaTexture(width, height, rgba, true);
    entry.texture = entry.own.Id();
}

void TextCache::EndFrame() {
    frame++;
    if (frame % 60 != 0 && textures.size() < MAX_TEXTURES) return;
    // A full atlas starts again at a sweep, between frames, never under a frame still
    // drawing from it; till then new lines get textures of their own, so a frame
    // with more text than the atlas holds does not rasterize it all again each frame.
    if (atlas.Full()) {
        textures.clear();
        atlas.Clear();
        return;
    }
    uint64_t keep = textures.size() >= MAX_TEXTURES ? 1 : KEEP_FRAMES;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > keep)
            it = textures.erase(it);
        else
            ++it;
    }
}

}  // namespace frontend
