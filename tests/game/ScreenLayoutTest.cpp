#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/ui/PauseTemplate.h"
#include "content/ui/SettingsTemplate.h"
#include "game/ScreenTestWorld.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UITopPanel.h"

namespace game::screens {
namespace {

engine::GameObject* FindNamed(engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (const auto& child : root.GetTransform().Children())
        if (engine::GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

engine::Rect RectOf(const engine::GameObject* object) {
    const engine::RectTransform* rect = object ? engine::RectTransform::Of(*object) : nullptr;
    EXPECT_NE(rect, nullptr);
    return rect ? rect->CanvasRect() : engine::Rect{};
}

bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
}

// The switch rows of a dialog, top to bottom.
std::vector<std::string> RowsTopDown(engine::GameObject& root) {
    std::vector<std::pair<float, std::string>> rows;
    auto visit = [&](auto& self, engine::GameObject& o) -> void {
        const std::string& n = o.name;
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
    EXPECT_EQ(RowsTopDown(*settings), order);
}

class ScreenLayoutTest : public ScreenTestWorld {};

// Each fault here was seen on screen: a control drawn over another or cut by the edge.
TEST_F(ScreenLayoutTest, NothingCoversAnotherControlOrLeavesTheScreen) {
    UITopPanel& panel = *ui->uiTopPanel;
    panel.nuke->Owner().SetActive(true);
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
    constexpr float CORNER = 44;  // the plate's corner radius
    EXPECT_GE(stripe.x, plate.x + CORNER);
    EXPECT_LE(stripe.Max().x, plate.Max().x - CORNER);
    EXPECT_LE(stripe.Max().y, plate.Max().y) << "the accent strip floats above its plate";
}

}  // namespace
}  // namespace game::screens
