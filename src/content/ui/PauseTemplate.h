#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Pause": the card of a paused round with resume, home and the sound, music
// and vibration switches, and the big 3-2-1 count shown after resume.
class PauseTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
