/*
 * Lays out the bottom buttons for both menus at fixed places measured from the column's bottom
 * edge. Build creates the buttons, labels and badges and returns them in a Row, which Wire then
 * copies into a menu's fields. RecruitButton and SideButton are also called alone by the
 * tutorials, so a copy lands exactly over the menu's own button.
 */
#include "content/ui/MenuButtonRow.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 BOTTOM_LEFT{0, 0};
constexpr Vec2 BOTTOM_RIGHT{1, 0};

// Positions are button centres. Play covers 75 to 265 above the bottom and recruit 315 to 485,
// which leaves 50 between them.
constexpr Vec2 PLAY_AT{0, 170};
constexpr Vec2 PLAY_SIZE{560, 190};
constexpr Vec2 RECRUIT_AT{0, 400};
constexpr Vec2 RECRUIT_SIZE{560, 170};
// Wide enough for "UPGRADE" under its icon at a phone's smallest readable size.
constexpr Vec2 SIDE_SIZE{224, 150};
// Half the side button's width is 112, so 126 leaves 14 to the column's edge.
constexpr float SIDE_X = 126;
// Steps of 180 against a height of 150 leave 30 between rows.
constexpr float SIDE_ROWS[] = {170, 350, 530};

// Relies on the button having a child named "Text" that carries a Label.
engine::Label& Caption(engine::Button& button) {
    return *button.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>();
}
}  // namespace

engine::Button& MenuButtonRow::RecruitButton(GameObject& parent, const std::string& name) {
    auto& button = MenuKit::Button(parent, name, "RECRUIT", BOTTOM, RECRUIT_AT, RECRUIT_SIZE, Palette::ORANGE, 60);
    auto* text = button.Owner().GetTransform().Find("Text")->GetComponent<engine::RectTransform>();
    // Lifts the caption's lower edge to 42% of the button, about 71 of 170 units, leaving the
    // strip below for the price or the tutorial's "TAP HERE".
    text->anchorMin = {0, 0.42f};
    text->SetOffsets({0, 0}, {0, 0});
    return button;
}

// The row indexes SIDE_ROWS directly, so it must be 0 to 2. The name also picks the icon, "Icons/"
// plus name, so a renamed button needs a matching sprite.
engine::Button& MenuButtonRow::SideButton(GameObject& column, const std::string& name, const std::string& caption,
                                          bool left, int row, engine::Color color) {
    auto& button = MenuKit::Button(column, name, caption, left ? BOTTOM_LEFT : BOTTOM_RIGHT,
                                   {left ? SIDE_X : -SIDE_X, SIDE_ROWS[row]}, SIDE_SIZE, color, 34);
    // NORMAL goes back to the waves: the play mark.
    MenuKit::AddIcon(button, name == "Normal" ? "Icons/Play" : "Icons/" + name, MenuKit::ICON_AT::ABOVE, 64);
    return button;
}

MenuButtonRow::Row MenuButtonRow::Build(GameObject& column, const Style& style) {
    Row row{};
    row.play = &MenuKit::Button(column, "Play", "PLAY", BOTTOM, PLAY_AT, PLAY_SIZE, style.play, 96);
    row.recruit = &RecruitButton(column, "RandomUnlock");
    auto priceNode = UiKit::Box(row.recruit->Owner(), "Price", {0.5f, 0}, {0, 42}, {400, 62});
    row.price = &UiKit::AddLabel(*priceNode, "$200", 48, Palette::NIGHT, true);
    // Centred 48 above recruit's top edge: 400 + 85 + 48 = 533.
    row.rosterFull = MenuKit::RosterFull(column, {0, RECRUIT_AT.y + RECRUIT_SIZE.y / 2 + 48});

    row.mode = &SideButton(column, style.mode.name, style.mode.caption, true, 0, style.mode.color);
    row.upgrade = &SideButton(column, "Upgrade", "UPGRADE", true, 1, style.side);
    row.base = &SideButton(column, "Base", "BASE", true, 2, style.side);
    row.troops = &SideButton(column, "Troops", "TROOPS", false, 0, style.side);
    row.shop = &SideButton(column, "Shop", "SHOP", false, 1, Palette::GOLD);
    // Dark text, since this button alone is gold.
    Caption(*row.shop).color = Palette::NIGHT;
    row.notifUpgrade = MenuKit::Badge(row.upgrade->Owner(), "Notif");
    row.notif = MenuKit::Badge(row.base->Owner(), "Notif");
    row.notifSelectTroop = MenuKit::Badge(row.troops->Owner(), "Notif");
    row.notifDaily = MenuKit::Badge(row.shop->Owner(), "Notif");
    return row;
}

}  // namespace content
