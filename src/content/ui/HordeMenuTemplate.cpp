/*
 * Builds the horde mode's menu: a header plate with the best run, and the button row shared with
 * the normal menu. The UIMenuHorde component is added first, because the header and the row both
 * write references into it. MenuButtonRow creates the buttons and wires the common fields, and
 * Build then sets the two that are left.
 */
#include "content/ui/HordeMenuTemplate.h"

#include "content/ui/MenuButtonRow.h"
#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "engine/animation/Animator.h"
#include "game/ui/UIMenuHorde.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;

// Horde colours: blood red and a bruised purple.
constexpr engine::Color HORDE_RED{0.72f, 0.14f, 0.2f, 1};
constexpr engine::Color HORDE_PURPLE{0.44f, 0.18f, 0.44f, 1};
constexpr engine::Color HORDE_PANEL{0.2f, 0.08f, 0.14f, 0.92f};

// The plate's centre lies 150 below the top panel and half its height is 135, so a gap of 15
// remains under the panel.
void BuildHeader(GameObject& column, game::UIMenuHorde& menu) {
    auto plate = UiKit::Box(column, "Header", TOP, {0, -BELOW_PANEL - 150}, {760, 270});
    MenuKit::Decor(*plate, HORDE_PANEL, 44);
    // Inside the plate's top edge, clear of its rounded corners.
    auto stripe = UiKit::Box(*plate, "Stripe", TOP, {0, -18}, {600, 12});
    MenuKit::Decor(*stripe, HORDE_RED, 6);
    UiKit::MakeText(*plate, "Title", "HORDE MODE", TOP, {0, -70}, {720, 100}, 80, Palette::TEXT, true);
    UiKit::MakeText(*plate, "BestCaption", "BEST RUN", TOP, {0, -150}, {720, 50}, 38, Palette::TEXT_MUTED, true);
    menu.kill =
        MenuKit::RefTo(UiKit::MakeText(*plate, "Kill", "0 kills", TOP, {0, -215}, {720, 80}, 66, Palette::GOLD, true));
}
}  // namespace

std::shared_ptr<GameObject> HordeMenuTemplate::Build() {
    auto root = UiKit::ScreenRoot("MainMenuHorde");
    auto menu = root->AddComponent<game::UIMenuHorde>();
    root->AddComponent<engine::Animator>();
    auto column = MenuKit::SafeColumn(*root);
    BuildHeader(*column, *menu);
    // The name "Normal" does more than label the node: SideButton compares against it to choose
    // the play icon.
    const auto row = MenuButtonRow::Build(*column, {HORDE_RED, {"Normal", "NORMAL", Palette::GREEN}, HORDE_PURPLE});
    MenuButtonRow::Wire(row, *menu);
    menu->normal = MenuKit::RefTo(*row.mode);
    menu->armyBase = MenuKit::RefTo(*row.base);
    return root;
}

}  // namespace content
