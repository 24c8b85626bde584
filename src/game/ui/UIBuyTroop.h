#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace game {

// Texts and bar values of one recruit card.
struct UnitDescription {
    std::string name;
    std::string description;
    std::vector<int> unitStar;  // damage, range, fire rate; 0 to 5 each
};

// The recruit screen: one card per troop type and tier the player has reached,
// the chosen card's picture, texts and rating bars, and a buy button that
// places that troop on the board at a price rising with every troop bought.
// Card `id` is type + 6 x (tier - 1), the summon code of the board.
class UIBuyTroop : public engine::Behaviour<UIBuyTroop> {
public:
    static constexpr const char* TYPE_NAME = "UIBuyTroop";
    static constexpr int TYPE_COUNT = 6;
    static constexpr int TIER_COUNT = 5;
    static constexpr int CARD_COUNT = TYPE_COUNT * TIER_COUNT;
    static constexpr int PRICE_STEP = 400;
    static constexpr float CARD_WIDTH = 122.33f;  // the strip's share per card
    static constexpr float CARD_SPACING = 8;
    static constexpr float STAR_SCALE = 5;  // a full bar
    static constexpr float BAR_SECONDS = 0.2f;

    // Which cards a level and the six latest-tier values open, by card id, and
    // how many they are minus one (-1 for none).
    struct Cards {
        std::array<bool, CARD_COUNT> shown{};
        int totalUnlocked = -1;
    };
    static Cards OpenCards(int level, const std::array<int, TYPE_COUNT>& latest);
    // Horizontal size of the strip for `totalUnlocked` + 1 cards.
    static float StripWidth(int totalUnlocked);
    static int UnlockPrice(int totalBuy);

    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // Refreshes the cards, the price and the selected card, then shows its model.
    void EnableUI();
    void SelectTroop(int id);
    // Buys the selected card: money is taken only when a tile takes the troop.
    void BuyTroop();
    void Close();
    // The note of locked card `id`, shown over the screen.
    void LockedCard(int id);
    // 400 x TotalBuy + 400.
    int UnlockPrice() const;
    // Turns the offsets of `r` into anchors; see game/ui/AutoAnchoring.h.
    void AutoAnchoring(engine::RectTransform& r);

    engine::Ref<engine::Button> buyTroop;
    engine::Ref<engine::Button> close;
    std::vector<engine::Ref<engine::Button>> selectTroop;  // by card id
    // The locked slot under each card, by card id: a tap says how the card opens.
    std::vector<engine::Ref<engine::Button>> lockedCard;
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Label> name;
    engine::Ref<engine::Label> description;
    engine::Ref<engine::RectTransform> unitContent;  // holds the cards
    engine::Ref<engine::Image> dmgFill, rangeFill, rateFill;
    std::vector<engine::Ref<engine::Image>> selectTroopImg;  // card backgrounds, by card id
    std::vector<std::string> selectTroopSpr;                 // [0] normal, [1] selected
    // Card background colours to go with selectTroopSpr: the sprites carry no art of their own.
    std::vector<engine::Color> selectTroopTint;
    engine::Ref<engine::Image> troopImg;
    std::vector<std::string> troopSpr;             // by card id
    std::vector<UnitDescription> unitDescription;  // by card id
    engine::Ref<engine::GameObject> disableRecruit;
    engine::Ref<engine::Label> disableReason;  // on the cover: why buying is impossible
    int type = 0;
    int totalUnlocked = -1;

private:
    void Refresh();
    void ShowCards();
    void ShowCover();
    void ShowSelected();
    void ShowPreview() const;
    void PaintCard(int id, bool selected);
    void SetBars(bool animate);
    const UnitDescription* Description(int id) const;
};

}  // namespace game
