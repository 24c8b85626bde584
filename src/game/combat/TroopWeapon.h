#pragma once
#include <memory>
#include <string>

#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// What every troop weapon shares: the tier it was built for and the star the
// troop hands over. Each troop template carries exactly one weapon behaviour.
class TroopWeapon : public engine::Component {
public:
    int miniType = 1;  // tier 1 to 5, set in the template
    int star = 0;      // 0 to 2, copied from the troop by Character::SetStar

    // Weapons that add fields call this first from their own Reflect.
    void Reflect(engine::Reflector& r) override {
        r.Field("miniType", miniType);
        r.Field("star", star);
    }
};

// Gives a weapon class its copy-based clone and its type name, as
// engine::Behaviour does for plain components.
template <class T>
class WeaponBehaviour : public TroopWeapon {
public:
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
    std::string TypeName() const override { return T::TYPE_NAME; }
};

}  // namespace game
