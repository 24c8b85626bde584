#include "content/ui/NewTroopTemplate.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/combat/WeaponValues.h"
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

// A weapon value as the popup shows it, with its gain over the tier before
// (none at tier 1): "24 (+8)", "0.65s (-0.15)".
std::string ValueText(TROOP_RATING rating, float value, float before, bool first) {
    const bool seconds = rating == TROOP_RATING::FIRE_RATE;
    char text[48];
    if (first)
        std::snprintf(text, sizeof text, seconds ? "%.2fs" : "%.0f", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, seconds ? "%.2fs (%+.2f)" : "%.0f (%+.0f)", static_cast<double>(value),
                      static_cast<double>(value - before));
    return text;
}

float ValueOf(const WeaponStats& stats, TROOP_RATING rating) {
    switch (rating) {
        case TROOP_RATING::DAMAGE: return stats.damage;
        case TROOP_RATING::RANGE: return stats.range;
        case TROOP_RATING::FIRE_RATE: break;
    }
    return stats.fireRate;
}

// The popup's records: the stars from the troop catalogue, the numbers from the
// weapon values the troops are built with; one per type, element k for tier k + 1.
game::UINewTroop::Statistic RatingRecord(int type, TROOP_RATING rating) {
    auto stars = TroopCatalogue::Ratings(type, rating);
    game::UINewTroop::Statistic record{std::vector<int>(stars.begin(), stars.end()), {}};
    for (int tier = 1; tier <= TroopCatalogue::TIER_COUNT; tier++) {
        const float value = ValueOf(WeaponValues::Stats(type, tier), rating);
        const float before = tier > 1 ? ValueOf(WeaponValues::Stats(type, tier - 1), rating) : value;
        record.value.push_back(ValueText(rating, value, before, tier == 1));
    }
    return record;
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

// One rating: its caption, five empty slots each holding its (hidden) star,
// and the weapon's number with its gain beside them.
struct Rating {
    Stars stars;
    engine::Ref<engine::Label> value;
};

Rating RatingRow(GameObject& panel, const std::string& name, const std::string& caption, float y) {
    UiKit::MakeText(panel, name + "Label", caption, TOP, {-240, y}, {320, 70}, 40, Palette::TEXT_MUTED, true)
        .alignment = engine::TEXT_ALIGN::LEFT;
    Rating row;
    for (int i = 0; i < TroopCatalogue::MAX_STARS; i++) {
        auto slot = UiKit::Box(panel, name + "Slot" + std::to_string(i), TOP, {-40.0f + 54.0f * i, y}, {48, 48});
        MenuKit::Decor(*slot, Palette::PANEL_LIGHT, 24);
        auto star = UiKit::Fill(*slot, "Star");
        star->GetComponent<engine::RectTransform>()->SetOffsets({5, 5}, {-5, -5});
        MenuKit::Decor(*star, Palette::GOLD, 19);
        star->SetActive(false);
        row.stars.push_back(MenuKit::RefTo(star));
    }
    // The widest, "0.80s (-0.20)", ends some 30 units inside the panel at this size.
    auto& value = UiKit::MakeText(panel, name + "Value", "", TOP, {335, y}, {250, 70}, 30, Palette::TEXT, true);
    value.alignment = engine::TEXT_ALIGN::LEFT;
    row.value = MenuKit::RefTo(value);
    return row;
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
    UiKit::AddImage(*root, Palette::DIM);  // nothing behind the popup takes a tap
    auto column = MenuKit::SafeColumn(*root);
    auto panel = UiKit::Box(*column, "Panel", {0.5f, 0.5f}, {0, 0}, PANEL_SIZE);
    UiKit::AddImage(*panel, Palette::PANEL, 48);
    BuildTexts(*panel, *popup);
    Rating damage = RatingRow(*panel, "Damage", "DAMAGE", -850);
    Rating range = RatingRow(*panel, "Range", "RANGE", -940);
    Rating rate = RatingRow(*panel, "Rate", "FIRE RATE", -1030);
    popup->dmgStar = damage.stars;
    popup->rangeStar = range.stars;
    popup->rateStar = rate.stars;
    popup->dmgValue = damage.value;
    popup->rangeValue = range.value;
    popup->rateValue = rate.value;
    auto& recruit = MenuKit::Button(*panel, "Recruit", "RECRUIT", {0.5f, 0}, {0, 120}, {560, 160}, Palette::GREEN, 68);
    popup->recruit = MenuKit::RefTo(recruit);
    FillRecords(*popup);
    return root;
}

}  // namespace content
