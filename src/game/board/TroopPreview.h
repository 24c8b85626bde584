#pragma once
#include <vector>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"

namespace game {

// The rig of 3D troop models that the new-troop popup shows, one at a time.
class TroopPreview : public engine::Behaviour<TroopPreview> {
public:
    static constexpr const char* TYPE_NAME = "TroopPreview";
    static constexpr int SKIN_COUNT = 30;
    void Reflect(engine::Reflector& r) override;

    // Shows only the model of type `troopType` (0..5) and tier `troopIndex` (1..5).
    void SetTroop(int troopType, int troopIndex);

    std::vector<engine::Ref<engine::GameObject>> skins = std::vector<engine::Ref<engine::GameObject>>(SKIN_COUNT);
};

}  // namespace game
