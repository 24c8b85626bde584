#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// Registers the sound clips under "Audio/SFX/" and "Audio/BGM/"; the window's
// audio renders the samples for each path.
class SoundCatalogue {
public:
    static void Register(engine::World& world);
};

}  // namespace content
