#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// The feedback layer over every screen: the locked note, "WAVE CLEARED", the
// welcome back and the claim coins. The scene places it on the canvas itself,
// since it is no screen of the state machine; nothing in it takes the pointer.
class FeedbackTemplate {
public:
    static constexpr const char* PATH = "Prefabs/UI/Feedback";
    static constexpr int COIN_COUNT = 6;
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
