/*
 * Measures the built screens and dialogs as rectangles on the canvas, and fails when controls
 * overlap, leave the screen or stand in the wrong order. Objects are looked up by name in the
 * object tree, their rectangles read from RectTransform and then compared. One test builds two
 * dialog templates on its own; the others use the started scene of ScreenTestWorld. The y axis
 * grows upward, so Max().y is a top edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/ui/PauseTemplate.h"
#include "content/ui/SettingsTemplate.h"
#include "game/ScreenTestWorld.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITopPanel.h"
#include "game/ui/UIUpgrade.h"
#include "game/ui/UIWin.h"

namespace game::screens {
namespace {

// Searches depth first, the root included, and returns the first match, so with repeated names the
// earlier branch wins. The tree keeps ownership of the result.
engine::GameObject* FindNamed(engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (const auto& child : root.GetTransform().Children())
        if (engine::GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// Takes null, so a FindNamed result can be passed straight in: a missing object is recorded as a
// failure and the test goes on with an empty rectangle.
engine::Rect RectOf(const engine::GameObject* object) {
    const engine::RectTransform* rect = object ? engine::RectTransform::Of(*object) : nullptr;
    EXPECT_NE(rect, nullptr);
    return rect ? rect->CanvasRect() : engine::Rect{};
}

// A gap on one axis is enough, and touching edges count as apart: a box ending at x = 100 does not
// overlap one starting there.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
}

// The switch rows of a dialog, top to bottom.
std::vector<std::string> RowsTopDown(engine::GameObject& root) {
    // The heights are anchored positions, which are relative, so they give a true order just for
    // rows that share a parent and anchors.
    std::vector<std::pair<float, std::string>> rows;
    // A lambda cannot name itself, so it is handed in as its own first argument to recurse.
    auto visit = [&](auto& self, engine::GameObject& o) -> void {
        const std::string& n = o.name;
        // The length check leaves out an object called just "Row".
        if (n.size() > 3 && n.ends_with("Row")) rows.push_back({engine::RectTransform::Of(o)->anchoredPosition.y, n});
        for (const auto& child : o.GetTransform().Children()) self(self, *child);
    };
    visit(visit, root);
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& row : rows) names.push_back(row.second);
    return names;
}

TEST(DialogLayoutTest, SettingsAndPauseListTheirSwitchesInOneOrder) {
    auto settings = content::SettingsTemplate::Build();
    auto pause = content::PauseTemplate::Build();
    const std::vector<std::string> order = RowsTopDown(*pause);
    ASSERT_EQ(order.size(), 3u);
    // Settings has rows of its own (the quality buttons); the switches both show keep one order.
    std::vector<std::string> switches;
    // The pause dialog sets the order. Filtering keeps the sequence of the settings rows, so the
    // comparison fails on a swapped switch as well as on a missing one.
    for (const std::string& row : RowsTopDown(*settings))
        if (std::find(order.begin(), order.end(), row) != order.end()) switches.push_back(row);
    EXPECT_EQ(switches, order);
}

class ScreenLayoutTest : public ScreenTestWorld {};

// Each fault here was seen on screen: a control drawn over another or cut by the edge.
TEST_F(ScreenLayoutTest, NothingCoversAnotherControlOrLeavesTheScreen) {
    UITopPanel& panel = *ui->uiTopPanel;
    panel.nuke->Owner().SetActive(true);
    // The pill around the amount has to stay free, not just its text, hence the parent.
    const engine::GameObject* moneyPill = panel.money->Owner().GetTransform().Parent();
    EXPECT_TRUE(Apart(RectOf(moneyPill), RectOf(&panel.nuke->Owner()))) << "the nuke button over the money";

    UIMenu& menu = *ui->uiMenu;
    for (const engine::Ref<engine::GameObject>& badge :
         {menu.notif, menu.notifDaily, menu.notifUpgrade, menu.notifSelectTroop}) {
        const engine::Rect r = RectOf(badge.Get());
        EXPECT_TRUE(r.x >= 0 && r.Max().x <= 1080 && r.Max().y <= 1920) << badge->GetTransform().Parent()->name;
    }
    const engine::GameObject* hint = FindNamed(*menu.tutorial, "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Apart(RectOf(hint), RectOf(&menu.armyBase[0]->Owner()))) << "the recruit hint over BASE";

    engine::GameObject* header = FindNamed(ui->uiMenuHorde->Owner(), "Header");
    ASSERT_NE(header, nullptr);
    const engine::Rect plate = RectOf(header), stripe = RectOf(FindNamed(*header, "Stripe"));
    // The stripe must stay inside the straight part of the plate: on a plate from x = 100 to 980
    // it may run from 144 to 936.
    constexpr float CORNER = 44;  // the plate's corner radius
    EXPECT_GE(stripe.x, plate.x + CORNER);
    EXPECT_LE(stripe.Max().x, plate.Max().x - CORNER);
    EXPECT_LE(stripe.Max().y, plate.Max().y) << "the accent strip floats above its plate";
}

// The horde's result card stacks its kills, its best run and the dial without one touching the next.
TEST_F(ScreenLayoutTest, TheHordeResultsBestRunClearsTheDial) {
    engine::GameObject& result = ui->uiResult->Owner();
    const engine::Rect best = RectOf(FindNamed(result, "Best"));
    EXPECT_TRUE(Apart(best, RectOf(FindNamed(result, "x4")))) << "BEST on the dial's x4";
    EXPECT_TRUE(Apart(best, RectOf(FindNamed(result, "Kills")))) << "BEST on the kills";
    EXPECT_TRUE(Apart(RectOf(FindNamed(result, "Kills")), RectOf(FindNamed(result, "x4")))) << "the kills on the x4";
}

// Beside the upgrade panel neither the stage's board labels show nor a tap reaches the board.
TEST_F(ScreenLayoutTest, TheUpgradeScreenHidesTheStageAroundItsPanel) {
    Enter(UISTATE::UPGRADE);
    auto* uiSystem = world->System<engine::UISystem>();
    engine::GameObject& screen = ui->uiUpgrade->Owner();
    // Screen points 8 pixels in from the left and right edges of a 1080 wide screen, and one near
    // the bottom, where a panel in the middle would leave the board open.
    for (engine::Vec2 at : {engine::Vec2{8, 960}, engine::Vec2{1072, 960}, engine::Vec2{540, 40}}) {
        engine::GameObject* hit = uiSystem->Raycast(at);
        bool onScreen = false;
        // The ray may hit a deep child, so its parents are followed up to the screen. No hit at
        // all leaves the flag false and fails, since the tap would go through.
        for (engine::GameObject* o = hit; o; o = o->GetTransform().Parent()) onScreen = onScreen || o == &screen;
        EXPECT_TRUE(onScreen) << at.x << "," << at.y << " reaches " << (hit ? hit->name : std::string("the stage"));
    }
}

// The needle sweeps the whole dial: every factor label lies beyond its reach.
TEST_F(ScreenLayoutTest, TheDialNeedleNeverCoversAFactor) {
    engine::GameObject& win = ui->uiWin->Owner();
    engine::GameObject* hub = FindNamed(win, "Hub");
    ASSERT_NE(hub, nullptr);
    const engine::Vec2 centre = RectOf(hub).Center();
    auto distance = [](engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    float reach = 0;
    for (const auto& child : hub->GetTransform().Children())
        if (child->name.starts_with("NeedleDot")) {
            const engine::Rect r = RectOf(child.get());
            // A dot turns around the hub at a fixed distance, so its centre distance plus half its
            // width holds for every angle: 200 away and 20 wide reaches 210.
            reach = std::max(reach, distance(r.Center(), centre) + r.width / 2);
        }
    // Without this, a dial with no dots found would have no reach and the label checks would pass
    // for nothing.
    ASSERT_GT(reach, 0);
    int labels = 0;
    for (const auto& child : hub->GetTransform().Children()) {
        if (child->name.size() != 2 || child->name[0] != 'x') continue;
        const engine::Rect r = RectOf(child.get());
        // Clamping the hub's centre into the label gives the label's closest point. If the label
        // lay over the centre, the distance would be 0 and the check would fail.
        const engine::Vec2 nearest{std::clamp(centre.x, r.x, r.Max().x), std::clamp(centre.y, r.y, r.Max().y)};
        EXPECT_GT(distance(nearest, centre), reach) << child->name;
        labels++;
    }
    // Guards against names that no longer match, which would skip the loop's check unnoticed.
    EXPECT_EQ(labels, 5);
}

}  // namespace
}  // namespace game::screens
