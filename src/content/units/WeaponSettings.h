#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"

namespace content {

// Template values for a weapon, written through the fields the weapon lists in
// its Reflect. A setting whose field the weapon does not (yet) list is left
// out, so a template carries every value its weapon class declares.
class WeaponSettings {
public:
    WeaponSettings& Number(const std::string& field, float value);
    // An enumeration field, such as the shot sound.
    WeaponSettings& Choice(const std::string& field, int value);
    // A reference field, such as a muzzle inside the same template.
    WeaponSettings& Reference(const std::string& field, engine::Object& target);

    // Writes every setting `weapon` lists; returns the fields written, in its
    // reflection order. A listed field that refuses the value is logged and skipped.
    std::vector<std::string> ApplyTo(engine::Component& weapon) const;

private:
    std::map<std::string, engine::Value, std::less<>> values;
    std::map<std::string, std::weak_ptr<engine::Object>, std::less<>> references;
};

}  // namespace content
