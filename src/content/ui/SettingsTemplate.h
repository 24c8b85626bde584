#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Settings": a centred card with labelled sound, vibration and music
// switches and an OK button, over a dim layer that keeps taps off the screen below.
class SettingsTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
