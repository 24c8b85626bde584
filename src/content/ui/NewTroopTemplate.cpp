/*
 * Builds the new-troop popup and loads the data it shows. Build puts a UINewTroop on the root,
 * lays out a centred panel inside the safe area, and stores references to the name, description,
 * star rows and recruit button in the component. FillRecords then copies names, descriptions and
 * ratings from TroopCatalogue into it. The name and description start empty and the stars hidden,
 * so the popup has to fill them in for a particular type and tier.
 */
#include "content/ui/NewTroopTemplate.h"

#include <string>
#include <vector>

#include "content/ui/MenuKit.h"
#include "content/units/TroopCatalogue.h"
#include "game/ui/UINewTroop.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;
using Stars = std::vector<engine::Ref<GameObject>>;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 PANEL_SIZE{920, 1320};

// The popup's records come from the troop catalogue, one per type, element k for tier k + 1.
game::UINewTroop::Statistic RatingRecord(int type, TROOP_RATING rating) {
    auto stars = TroopCatalogue::Ratings(type, rating);
    return {std::vector<int>(stars.begin(), stars.end())};
}

void FillRecords(game::UINewTroop& popup) {
    for (int type = 0; type < TroopCatalogue::TYPE_COUNT; type++) {
        // A fresh record for each type, since its contents are moved into the popup at the end of
        // the pass.
        game::UINewTroop::TroopDetails details;
        for (int tier = 1; tier <= TroopCatalogue::TIER_COUNT; tier++) {
            const TroopEntry& entry = TroopCatalogue::Entry(type, tier);
            details.name.push_back(entry.name);
            details.desc.push_back(entry.description);
        }
        // The four lists grow together, so one type index is valid in each of them. They are
        // appended to, so a second call on the same popup would duplicate the records.
        popup.troopDetails.push_back(std::move(details));
        popup.statisticDmg.push_back(RatingRecord(type, TROOP_RATING::DAMAGE));
        popup.statisticRange.push_back(RatingRecord(type, TROOP_RATING::RANGE));
        popup.statisticRate.push_back(RatingRecord(type, TROOP_RATING::FIRE_RATE));
    }
}

// One rating: its caption and five empty slots, each holding its (hidden) star.
Stars RatingRow(GameObject& panel, const std::string& name, const std::string& caption, float y) {
    UiKit::MakeText(panel, name + "Label", caption, TOP, {-230, y}, {340, 70}, 42, Palette::TEXT_MUTED, true)
        .alignment = engine::TEXT_ALIGN::LEFT;
    Stars stars;
    for (int i = 0; i < TroopCatalogue::MAX_STARS; i++) {
        // Slots start at x = 60 and step by 84, leaving 16 between them; the fifth is centred at
        // 396 and ends at 430, inside the panel's half width of 460.
        auto slot = UiKit::Box(panel, name + "Slot" + std::to_string(i), TOP, {60.0f + 84.0f * i, y}, {68, 68});
        MenuKit::Decor(*slot, Palette::PANEL_LIGHT, 34);
        auto star = UiKit::Fill(*slot, "Star");
        // An inset of 6 on each side makes the star 56 across, so the radius of 28 below turns it
        // into a disc with a rim of the slot showing.
        star->GetComponent<engine::RectTransform>()->SetOffsets({6, 6}, {-6, -6});
        MenuKit::Decor(*star, Palette::GOLD, 28);
        star->SetActive(false);
        stars.push_back(MenuKit::RefTo(star));
    }
    return stars;
}

void BuildTexts(GameObject& panel, game::UINewTroop& popup) {
    UiKit::MakeText(panel, "Title", "NEW TROOP!", TOP, {0, -90}, {820, 100}, 72, Palette::GOLD, true);
    popup.name = MenuKit::RefTo(UiKit::MakeText(panel, "Name", "", TOP, {0, -200}, {840, 90}, 64, Palette::TEXT, true));
    // The troop's model turns here (the board's preview rig draws it).
    auto stage = UiKit::Box(panel, "Preview", TOP, {0, -460}, {540, 400});
    MenuKit::Decor(*stage, Palette::NIGHT, 40);
    // The window draws the view of the rig's camera (tagged PreviewCamera) into this box.
    auto view = UiKit::Fill(*stage, "View");
    UiKit::AddImage(*view, Palette::NIGHT, 40).sprite = "camera:PreviewCamera";
    view->GetComponent<engine::Image>()->raycastTarget = false;
    popup.desc = MenuKit::RefTo(UiKit::MakeText(panel, "Desc", "", TOP, {0, -730}, {840, 110}, 42, Palette::TEXT));
}
}  // namespace

std::shared_ptr<GameObject> NewTroopTemplate::Build() {
    auto root = UiKit::ScreenRoot("NewTroop");
    auto popup = root->AddComponent<game::UINewTroop>();
    // The image goes on the root rather than in the safe column, so the dimming also covers the
    // screen's margins.
    UiKit::AddImage(*root, Palette::DIM);  // nothing behind the popup takes a tap
    auto column = MenuKit::SafeColumn(*root);
    auto panel = UiKit::Box(*column, "Panel", {0.5f, 0.5f}, {0, 0}, PANEL_SIZE);
    UiKit::AddImage(*panel, Palette::PANEL, 48);
    BuildTexts(*panel, *popup);
    // Rows are 90 apart, and the last ends 1065 below the panel's top. The recruit button begins
    // at 1120, so a fourth row would not fit without a taller panel.
    popup->dmgStar = RatingRow(*panel, "Damage", "DAMAGE", -850);
    popup->rangeStar = RatingRow(*panel, "Range", "RANGE", -940);
    popup->rateStar = RatingRow(*panel, "Rate", "FIRE RATE", -1030);
    auto& recruit = MenuKit::Button(*panel, "Recruit", "RECRUIT", {0.5f, 0}, {0, 120}, {560, 160}, Palette::GREEN, 68);
    popup->recruit = MenuKit::RefTo(recruit);
    FillRecords(*popup);
    return root;
}

}  // namespace content
