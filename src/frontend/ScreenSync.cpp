/*
 * Compares the world's id and the window size with those recorded at the last write; a rejected
 * size leaves that record untouched.
 */
#include "frontend/ScreenSync.h"

#include "engine/scene/World.h"

namespace frontend {

bool ScreenSync::Apply(engine::World& w, int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) return false;
    if (w.Id() == world && newWidth == width && newHeight == height) return false;
    w.GetScreen() = {newWidth, newHeight};
    world = w.Id();
    width = newWidth;
    height = newHeight;
    return true;
}

}  // namespace frontend
