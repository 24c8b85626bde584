#pragma once
#include <span>

#include "engine/reflect/Value.h"
#include "engine/scene/GameObject.h"

namespace game {

// The three buildings of the base, in the order of the base screen's panels.
enum class BASE_TYPE { BARRACK = 0, COMMANDO = 1, ARMORY = 2 };
inline constexpr int BASE_TYPE_COUNT = 3;

// The tap target on a building of the island: a press and release on the
// building's collider shows `canvas`. A press that lands on the UI is the UI's.
class UIUpgradeBase : public engine::Behaviour<UIUpgradeBase> {
public:
    static constexpr const char* TYPE_NAME = "UIUpgradeBase";
    void Reflect(engine::Reflector& r) override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    BASE_TYPE baseType = BASE_TYPE::BARRACK;  // names the building; nothing reads it
    engine::Ref<engine::GameObject> canvas;

private:
    bool PointerOverUI() const;
    bool over = false;
    bool pressed = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::BASE_TYPE> {
    static constexpr const char* const LIST[] = {"BARRACK", "COMMANDO", "ARMORY"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
