#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/ui/UIUpgradeBase.h"

namespace game {

// The panel of one base building: its name and level, the build button (level
// 0 to 1), the upgrade button with the next price, and the building's model of
// the current level on the island.
class UIBaseIsland : public engine::Behaviour<UIBaseIsland> {
public:
    static constexpr const char* TYPE_NAME = "UIBaseIsland";
    static constexpr int MAX_LEVEL = 10;
    static constexpr int BUILD_PRICE = 30000;
    static constexpr int UPGRADE_STEP = 25000;

    // Price of the level after `level`: 25000 x (level + 1), held inside the int range.
    static int UpgradePrice(int level);
    // "Armory lvl", "barrack lvl" or "commando lvl" followed by the level.
    static std::string LevelText(BASE_TYPE type, int level);

    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // Refreshes labels, buttons, markers and the model from the building's level.
    void EnableUI();
    // Buys the next level when the money allows it and the top is not reached.
    void Upgrade();
    // Builds level 1: for 30000, or for free when it is the first armory.
    void Build();

    // The building this panel serves, from its flags (barrack when none is set).
    BASE_TYPE Type() const;
    // The building's level as stored, 0 for a negative one.
    int Level() const;

    engine::Ref<engine::Button> upgrade;
    engine::Ref<engine::Button> build;
    engine::Ref<engine::Label> upgradePrice;
    engine::Ref<engine::Label> lvlText;
    bool isArmory = false;
    bool isBarrack = false;
    bool isCommando = false;
    int tempUpgrade = 0;
    // Entry L - 1 is the model of level L.
    std::vector<engine::Ref<engine::GameObject>> buildings;
    engine::Ref<engine::GameObject> maxLvl;
    engine::Ref<engine::GameObject> notMaxLvl;
    engine::Ref<engine::GameObject> locked;
    std::string name;  // in the analytics events
    int maxUpgrade = MAX_LEVEL;

private:
    void SetLevel(int level) const;
    void ShowModel(int level) const;
    void ShowButtons(int level) const;
};

}  // namespace game
