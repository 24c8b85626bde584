#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

// The stage's sale label: shows the refund of a sold troop.
class UIRecycle : public engine::Behaviour<UIRecycle> {
public:
    static constexpr const char* TYPE_NAME = "UIRecycle";
    void Reflect(engine::Reflector& r) override;

    // Shows "+" and `value`, the money paid as decimal text.
    void SetText(const std::string& value);

    engine::Ref<engine::Label> coinText;
};

}  // namespace game
