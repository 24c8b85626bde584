#pragma once
#include "engine/scene/GameObject.h"

namespace game {

// Shows a description while the pointer rests on this object.
class Hint : public engine::Behaviour<Hint> {
public:
    static constexpr const char* TYPE_NAME = "Hint";
    void Reflect(engine::Reflector& r) override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

    engine::Ref<engine::GameObject> description;
};

}  // namespace game
