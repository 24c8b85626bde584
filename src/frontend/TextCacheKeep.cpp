#include "frontend/TextCache.h"

// What both text back ends keep alike: the cache key and the sweep.
namespace frontend {

std::string TextCache::Key(const std::string& text, int pixelSize, bool bold) {
    return std::to_string(bold ? -pixelSize : pixelSize) + '\x1f' + text;
}

void TextCache::EndFrame() {
    frame++;
    if (frame % 60 != 0 && textures.size() < MAX_TEXTURES) return;
    uint64_t keep = textures.size() >= MAX_TEXTURES ? 1 : KEEP_FRAMES;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > keep) it = textures.erase(it);
        else ++it;
    }
}

}  // namespace frontend
