/*
 * Collects named field values and object references, then writes them into a weapon through its
 * reflection. ApplyTo passes a Writer to the weapon's Reflect, which offers its members by name;
 * the Writer fills those that have an entry and leaves the rest alone. The returned names are the
 * fields written, so a caller can compare them with what it set to spot names the weapon didn't
 * offer.
 */
#include "content/units/WeaponSettings.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"

namespace content {
namespace {

class Writer final : public engine::Reflector {
public:
    using Values = std::map<std::string, engine::Value, std::less<>>;
    using References = std::map<std::string, std::weak_ptr<engine::Object>, std::less<>>;
    Writer(const Values& values, const References& references, const std::string& owner)
        : values(values), references(references), owner(owner) {}

    void Member(std::string_view name, Getter, Setter set) override {
        auto it = values.find(name);
        if (it == values.end()) return;
        // A member without a setter takes the warning path too, and is left out of the written
        // list.
        if (set && set(it->second)) written.emplace_back(name);
        else engine::Log::Warning("WeaponSettings: " + owner + "." + std::string(name) + " refused its value");
    }
    void Reference(std::string_view name, engine::RefBase& ref) override {
        auto it = references.find(name);
        if (it == references.end()) return;
        ref.SetObject(it->second);
        written.emplace_back(name);
    }
    void ReferenceList(std::string_view, size_t, ElementRef) override {}
    void ValueList(std::string_view, size_t, std::function<engine::Value(size_t)>,
                   std::function<bool(size_t, const engine::Value&)>) override {}
    void Method(std::string_view, std::function<void()>) override {}

    std::vector<std::string> written;

private:
    // Held by reference, the owner being a local of ApplyTo, so a Writer must not outlive that
    // call.
    const Values& values;
    const References& references;
    const std::string& owner;
};

}  // namespace

WeaponSettings& WeaponSettings::Number(const std::string& field, float value) {
    values[field] = value;
    return *this;
}

WeaponSettings& WeaponSettings::Choice(const std::string& field, int value) {
    values[field] = engine::EnumValue{value, {}};
    return *this;
}

WeaponSettings& WeaponSettings::Reference(const std::string& field, engine::Object& target) {
    // Stored weakly, so the settings don't keep the target alive; it must already be owned by a
    // shared_ptr, or the stored pointer is empty.
    references[field] = target.weak_from_this();
    return *this;
}

std::vector<std::string> WeaponSettings::ApplyTo(engine::Component& weapon) const {
    const std::string owner = weapon.TypeName();
    Writer writer(values, references, owner);
    weapon.Reflect(writer);
    return writer.written;
}

}  // namespace content
