#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// The screen's root component; its content arrives with the screen itself.
class UIMenu : public engine::Behaviour<UIMenu> {
public:
    static constexpr const char* TYPE_NAME = "UIMenu";
    void EnableUI() { refreshes++; }
    void Reflect(engine::Reflector& r) override { r.Field("refreshes", refreshes); }

private:
    int refreshes = 0;  // how often it was refreshed, for the console
};

}  // namespace game
