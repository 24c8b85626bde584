#include "content/ui/HordeMenuTemplate.h"

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "engine/animation/Animator.h"
#include "game/ui/UIMenuHorde.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 BOTTOM_LEFT{0, 0};
constexpr Vec2 BOTTOM_RIGHT{1, 0};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;

// The same places as the main menu's, so switching modes keeps every button under the thumb.
constexpr Vec2 PLAY_AT{0, 170};
constexpr Vec2 PLAY_SIZE{560, 190};
constexpr Vec2 RECRUIT_AT{0, 400};
constexpr Vec2 RECRUIT_SIZE{560, 170};
constexpr Vec2 SIDE_SIZE{200, 150};
constexpr float SIDE_X = 120;
constexpr float SIDE_ROWS[] = {170, 350, 530};

// Horde colours: blood red and a bruised purple.
constexpr engine::Color HORDE_RED{0.72f, 0.14f, 0.2f, 1};
constexpr engine::Color HORDE_PURPLE{0.44f, 0.18f, 0.44f, 1};
constexpr engine::Color HORDE_PANEL{0.2f, 0.08f, 0.14f, 0.92f};

engine::Label& Caption(engine::Button& button) {
    return *button.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>();
}

void BuildHeader(GameObject& column, game::UIMenuHorde& menu) {
    auto plate = UiKit::Box(column, "Header", TOP, {0, -BELOW_PANEL - 150}, {760, 270});
    MenuKit::Decor(*plate, HORDE_PANEL, 44);
    // Inside the plate's top edge, clear of its rounded corners.
    auto stripe = UiKit::Box(*plate, "Stripe", TOP, {0, -18}, {600, 12});
    MenuKit::Decor(*stripe, HORDE_RED, 6);
    UiKit::MakeText(*plate, "Title", "HORDE MODE", TOP, {0, -70}, {720, 100}, 80, Palette::TEXT, true);
    UiKit::MakeText(*plate, "BestCaption", "BEST RUN", TOP, {0, -150}, {720, 50}, 38, Palette::TEXT_MUTED, true);
    menu.kill = MenuKit::RefTo(
        UiKit::MakeText(*plate, "Kill", "0 kills", TOP, {0, -215}, {720, 80}, 66, Palette::GOLD, true));
}

void BuildRecruit(GameObject& column, game::UIMenuHorde& menu) {
    auto& recruit = MenuKit::Button(column, "RandomUnlock", "RECRUIT", BOTTOM, RECRUIT_AT, RECRUIT_SIZE,
                                    Palette::ORANGE, 60);
    auto* text = recruit.Owner().GetTransform().Find("Text")->GetComponent<engine::RectTransform>();
    text->anchorMin = {0, 0.42f};
    text->SetOffsets({0, 0}, {0, 0});
    menu.randomUnlock = MenuKit::RefTo(recruit);
    auto priceNode = UiKit::Box(recruit.Owner(), "Price", {0.5f, 0}, {0, 42}, {400, 62});
    menu.price = MenuKit::RefTo(UiKit::AddLabel(*priceNode, "$200", 48, Palette::NIGHT, true));

    menu.rosterFull = MenuKit::RefTo(MenuKit::RosterFull(column, {0, RECRUIT_AT.y + RECRUIT_SIZE.y / 2 + 48}));
}

engine::Button& SideButton(GameObject& column, const std::string& name, const std::string& caption, bool left,
                           int row, engine::Color color = HORDE_PURPLE) {
    auto& button = MenuKit::Button(column, name, caption, left ? BOTTOM_LEFT : BOTTOM_RIGHT,
                                   {left ? SIDE_X : -SIDE_X, SIDE_ROWS[row]}, SIDE_SIZE, color, 34);
    // NORMAL goes back to the waves: the play mark.
    MenuKit::AddIcon(button, name == "Normal" ? "Icons/Play" : "Icons/" + name, MenuKit::ICON_AT::ABOVE, 64);
    return button;
}

void BuildSideButtons(GameObject& column, game::UIMenuHorde& menu) {
    auto& normal = SideButton(column, "Normal", "NORMAL", true, 0, Palette::GREEN);
    auto& upgrade = SideButton(column, "Upgrade", "UPGRADE", true, 1);
    auto& base = SideButton(column, "Base", "BASE", true, 2);
    auto& troops = SideButton(column, "Troops", "TROOPS", false, 0);
    auto& shop = SideButton(column, "Shop", "SHOP", false, 1, Palette::GOLD);
    Caption(shop).color = Palette::NIGHT;
    menu.normal = MenuKit::RefTo(normal);
    menu.upgrade = MenuKit::RefTo(upgrade);
    menu.armyBase = MenuKit::RefTo(base);
    menu.buyTroop = MenuKit::RefTo(troops);
    menu.shop = MenuKit::RefTo(shop);
    menu.notifUpgrade = MenuKit::RefTo(MenuKit::Badge(upgrade.Owner(), "Notif"));
    menu.notif = MenuKit::RefTo(MenuKit::Badge(base.Owner(), "Notif"));
    menu.notifSelectTroop = MenuKit::RefTo(MenuKit::Badge(troops.Owner(), "Notif"));
    menu.notifDaily = MenuKit::RefTo(MenuKit::Badge(shop.Owner(), "Notif"));
}
}  // namespace

std::shared_ptr<GameObject> HordeMenuTemplate::Build() {
    auto root = UiKit::ScreenRoot("MainMenuHorde");
    auto menu = root->AddComponent<game::UIMenuHorde>();
    root->AddComponent<engine::Animator>();
    auto column = MenuKit::SafeColumn(*root);
    BuildHeader(*column, *menu);
    menu->play = MenuKit::RefTo(MenuKit::Button(*column, "Play", "PLAY", BOTTOM, PLAY_AT, PLAY_SIZE, HORDE_RED, 96));
    BuildRecruit(*column, *menu);
    BuildSideButtons(*column, *menu);
    return root;
}

}  // namespace content
