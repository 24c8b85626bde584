#include "content/ui/TopPanelTemplate.h"

#include "content/ui/MenuKit.h"
#include "game/ui/UITopPanel.h"

namespace content {
namespace {
using engine::GameObject;

std::shared_ptr<GameObject> BuildBar(GameObject& root) {
    auto safe = MenuKit::SafeArea(root);
    auto bar = UiKit::Node(*safe, "Bar");
    auto* rect = bar->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, TopPanelTemplate::BAR_HEIGHT};
    rect->anchoredPosition = {0, 0};
    UiKit::AddImage(*bar, Palette::PANEL);  // taps on the bar stop here, not on the board
    return bar;
}

void BuildMoney(GameObject& bar, game::UITopPanel& panel) {
    // A rank mark, not a control: gold letters on the bar, nothing that reads as a button.
    auto vip = UiKit::Box(bar, "Vip", {0, 0.5f}, {90, 0}, {120, 84});
    auto vipText = UiKit::Fill(*vip, "Text");
    UiKit::AddLabel(*vipText, "VIP", 40, Palette::GOLD, true);
    panel.vip = MenuKit::RefTo(vip);

    // Ends left of the nuke button, which shows beside it during a round.
    auto pill = UiKit::Box(bar, "Money", {0, 0.5f}, {375, 0}, {390, 104});
    MenuKit::Decor(*pill, Palette::NIGHT, 52);
    auto text = UiKit::Fill(*pill, "Text");
    panel.money =
        MenuKit::RefTo(UiKit::AddLabel(*text, std::string(game::UITopPanel::COIN_TAG) + "0", 58, Palette::GOLD, true));
}

void BuildButtons(GameObject& bar, game::UITopPanel& panel) {
    auto& settings = MenuKit::Button(bar, "Settings", "SETTINGS", {1, 0.5f}, {-160, 0}, {290, MenuKit::TAP},
                                     Palette::PANEL_LIGHT, 34);
    MenuKit::AddIcon(settings, "Icons/Settings", MenuKit::ICON_AT::LEFT, 56);
    panel.settings = MenuKit::RefTo(settings);
    // The round rules show the nuke when one can be offered.
    auto& nuke = MenuKit::Button(bar, "Nuke", "NUKE", {1, 0.5f}, {-405, 0}, {200, MenuKit::TAP}, Palette::RED, 46);
    nuke.Owner().SetActive(false);
    panel.nuke = MenuKit::RefTo(nuke);
}
}  // namespace

std::shared_ptr<GameObject> TopPanelTemplate::Build() {
    auto root = UiKit::ScreenRoot("TopPanel");
    auto panel = root->AddComponent<game::UITopPanel>();
    auto bar = BuildBar(*root);
    // The controls stay in the phone column; the bar itself spans a wide window.
    auto column = MenuKit::Column(*bar);
    BuildMoney(*column, *panel);
    BuildButtons(*column, *panel);
    return root;
}

}  // namespace content
