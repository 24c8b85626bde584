#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

// The popup that presents a troop kind obtained for the first time: name,
// description, three star ratings and a button back to the main menu.
class UINewTroop : public engine::Behaviour<UINewTroop> {
public:
    static constexpr const char* TYPE_NAME = "UINewTroop";

    // Stars of one rating, element k for tier k + 1, and the number shown beside
    // them: the weapon's own value and what it gained over the tier before.
    struct Statistic {
        std::vector<int> star;
        std::vector<std::string> value;
    };
    // Names and descriptions of one troop type, element k for tier k + 1.
    struct TroopDetails {
        std::vector<std::string> name;
        std::vector<std::string> desc;
    };

    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // Fills the popup for troop `type` (0 to 5) at tier `minitype` (1-based).
    void EnableUI(int type, int minitype);
    void Recruit();

    engine::Ref<engine::Button> recruit;
    std::vector<engine::Ref<engine::GameObject>> dmgStar;
    std::vector<engine::Ref<engine::GameObject>> rangeStar;
    std::vector<engine::Ref<engine::GameObject>> rateStar;
    std::vector<Statistic> statisticDmg;     // one per troop type
    std::vector<Statistic> statisticRange;   // one per troop type
    std::vector<Statistic> statisticRate;    // one per troop type
    std::vector<TroopDetails> troopDetails;  // one per troop type
    engine::Ref<engine::Label> name;
    engine::Ref<engine::Label> desc;
    engine::Ref<engine::Label> dmgValue, rangeValue, rateValue;

private:
    void HideStars();
    bool Fill(int type, int tier);
    void ShowBadges();
};

}  // namespace game
