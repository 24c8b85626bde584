#include "content/ui/GameplayTemplate.h"

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "game/presentation/DisableObject.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayHorde.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;
constexpr Vec2 CORNER_BUTTON{150, 120};
constexpr float CORNER_X = 105;
constexpr float CORNER_Y = -BELOW_PANEL - 95;

// A label on a dark pill that lets taps through.
engine::Label& Pill(GameObject& parent, const char* name, Vec2 position, Vec2 size, const char* text, float fontSize,
                    engine::Color color) {
    auto pill = UiKit::Box(parent, name, TOP, position, size);
    MenuKit::Decor(*pill, {Palette::NIGHT.r, Palette::NIGHT.g, Palette::NIGHT.b, 0.75f}, size.y / 2);
    auto inner = UiKit::Fill(*pill, "Text");
    return UiKit::AddLabel(*inner, text, fontSize, color, true);
}

engine::Button& PauseButton(GameObject& column) {
    return MenuKit::Button(column, "Pause", "II", TOP_RIGHT, {-CORNER_X, CORNER_Y}, CORNER_BUTTON, Palette::PANEL_LIGHT,
                           60);
}

engine::Image& KillBar(GameObject& column) {
    auto bar = UiKit::Box(column, "ZombieBar", TOP, {0, -BELOW_PANEL - 175}, {640, 46});
    MenuKit::Decor(*bar, Palette::NIGHT, 23);
    auto fillNode = UiKit::Fill(*bar, "Fill");
    fillNode->GetComponent<engine::RectTransform>()->SetOffsets({6, 6}, {-6, -6});
    auto& fill = MenuKit::Decor(*fillNode, Palette::RED, 17);
    fill.filled = true;
    fill.fillMethod = engine::FILL_METHOD::HORIZONTAL;
    fill.fillAmount = 1;
    UiKit::MakeText(column, "ZombieCaption", "ZOMBIES LEFT", TOP, {0, -BELOW_PANEL - 225}, {640, 50}, 34,
                    Palette::TEXT_MUTED, true);
    return fill;
}

// Level one only: how the fight is played. A tap on the card puts it away (and
// fires, as every tap of the round does).
std::shared_ptr<GameObject> Tutorial(GameObject& column) {
    auto hint = UiKit::Box(column, "Tutorial", BOTTOM, {0, 430}, {860, 250});
    UiKit::AddImage(*hint, Palette::PANEL, 36);
    hint->AddComponent<engine::Button>();
    hint->AddComponent<game::DisableObject>();
    UiKit::MakeText(*hint, "Title", "TAP TO FIRE!", {0.5f, 1}, {0, -70}, {800, 90}, 64, Palette::GOLD, true);
    UiKit::MakeText(*hint, "Body", "Your commander shoots where the zombies are.", {0.5f, 0}, {0, 95}, {800, 70}, 38,
                    Palette::TEXT);
    UiKit::MakeText(*hint, "Body2", "Merged troops fire on their own.", {0.5f, 0}, {0, 40}, {800, 60}, 34,
                    Palette::TEXT_MUTED);
    hint->SetActive(false);
    return hint;
}
}  // namespace

std::shared_ptr<GameObject> GameplayTemplate::Build() {
    auto root = UiKit::ScreenRoot("Gameplay");
    auto hud = root->AddComponent<game::UIGameplay>();
    auto column = MenuKit::SafeColumn(*root);
    hud->level = MenuKit::RefTo(Pill(*column, "Wave", {0, -BELOW_PANEL - 80}, {420, 100}, "wave 1", 62, Palette::GOLD));
    hud->fill = MenuKit::RefTo(KillBar(*column));
    hud->pause = MenuKit::RefTo(PauseButton(*column));
    hud->tutorial = MenuKit::RefTo(Tutorial(*column));
    return root;
}

std::shared_ptr<GameObject> GameplayTemplate::BuildHorde() {
    auto root = UiKit::ScreenRoot("GameplayHorde");
    auto hud = root->AddComponent<game::UIGameplayHorde>();
    auto column = MenuKit::SafeColumn(*root);
    hud->kills = MenuKit::RefTo(Pill(*column, "Kills", {0, -BELOW_PANEL - 80}, {460, 100}, "Kills: 0", 60, Palette::GOLD));
    hud->timer = MenuKit::RefTo(Pill(*column, "Timer", {0, -BELOW_PANEL - 175}, {240, 70}, "0:00", 44, Palette::TEXT));
    hud->home = MenuKit::RefTo(MenuKit::Button(*column, "Home", "HOME", TOP_LEFT, {CORNER_X + 10, CORNER_Y},
                                               {170, CORNER_BUTTON.y}, Palette::RED, 42));
    hud->pause = MenuKit::RefTo(PauseButton(*column));
    return root;
}

}  // namespace content
