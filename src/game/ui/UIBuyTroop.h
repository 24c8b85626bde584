#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// The screen's root component; its content arrives with the screen itself.
class UIBuyTroop : public engine::Behaviour<UIBuyTroop> {
public:
    static constexpr const char* TYPE_NAME = "UIBuyTroop";
    void EnableUI() { refreshes++; }
    void Reflect(engine::Reflector& r) override { r.Field("refreshes", refreshes); }

private:
    int refreshes = 0;  // how often it was refreshed, for the console
};

}  // namespace game
