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

constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;
// Everything sits in one row under the top panel, so the far end of the road,
// where the zombies come in, stays in view below it.
constexpr float ROW_Y = -BELOW_PANEL - GameplayTemplate::ROW_GAP - GameplayTemplate::ROW_HEIGHT / 2;
constexpr Vec2 PAUSE_SIZE{150, GameplayTemplate::ROW_HEIGHT};

// A label on a dark pill that lets taps through; `x` is its centre from the left edge.
engine::Label& Pill(GameObject& parent, const char* name, float x, float width, const char* text, float fontSize,
                    engine::Color color) {
    const Vec2 size{width, GameplayTemplate::ROW_HEIGHT};
    auto pill = UiKit::Box(parent, name, TOP_LEFT, {x, ROW_Y}, size);
    MenuKit::Decor(*pill, {Palette::NIGHT.r, Palette::NIGHT.g, Palette::NIGHT.b, 0.75f}, size.y / 2);
    auto inner = UiKit::Fill(*pill, "Text");
    return UiKit::AddLabel(*inner, text, fontSize, color, true);
}

engine::Button& PauseButton(GameObject& column) {
    auto& button = MenuKit::Button(column, "Pause", "", TOP_RIGHT, {-100, ROW_Y}, PAUSE_SIZE, Palette::PANEL_LIGHT, 54);
    auto icon = UiKit::Box(button.Owner(), "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64});
    MenuKit::Decor(*icon, Palette::TEXT).sprite = "Icons/Pause";
    return button;
}

// The bar of zombies still to kill, its caption written across it.
engine::Image& KillBar(GameObject& column) {
    auto bar = UiKit::Box(column, "ZombieBar", TOP_LEFT, {600, ROW_Y}, {520, 64});
    MenuKit::Decor(*bar, Palette::NIGHT, 32);
    auto fillNode = UiKit::Fill(*bar, "Fill");
    fillNode->GetComponent<engine::RectTransform>()->SetOffsets({6, 6}, {-6, -6});
    auto& fill = MenuKit::Decor(*fillNode, Palette::RED, 26);
    fill.filled = true;
    fill.fillMethod = engine::FILL_METHOD::HORIZONTAL;
    fill.fillAmount = 1;
    auto caption = UiKit::Fill(*bar, "ZombieCaption");
    UiKit::AddLabel(*caption, "ZOMBIES LEFT", 34, Palette::TEXT, true);
    return fill;
}

// Level one only: how the fight is played. A tap on the card puts it away (and
// fires, as every tap of the round does).
std::shared_ptr<GameObject> Tutorial(GameObject& column) {
    // Over the open road, clear of the tower and the board it talks about.
    auto hint = UiKit::Box(column, "Tutorial", BOTTOM, {0, 1080}, {860, 290});
    UiKit::AddImage(*hint, Palette::PANEL, 36);  // takes the tap that puts it away
    hint->AddComponent<engine::Button>();
    hint->AddComponent<game::DisableObject>();
    UiKit::MakeText(*hint, "Title", "TAP TO FIRE!", {0.5f, 1}, {0, -60}, {800, 90}, 64, Palette::GOLD, true);
    // Two lines' room: on one line a phone would shrink it below a readable size.
    UiKit::MakeText(*hint, "Body", "Your commander shoots where the zombies are.", {0.5f, 0}, {0, 110}, {800, 110}, 38,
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
    hud->level = MenuKit::RefTo(Pill(*column, "Wave", 175, 290, "wave 1", 52, Palette::GOLD));
    hud->fill = MenuKit::RefTo(KillBar(*column));
    hud->pause = MenuKit::RefTo(PauseButton(*column));
    hud->tutorial = MenuKit::RefTo(Tutorial(*column));
    return root;
}

std::shared_ptr<GameObject> GameplayTemplate::BuildHorde() {
    auto root = UiKit::ScreenRoot("GameplayHorde");
    auto hud = root->AddComponent<game::UIGameplayHorde>();
    auto column = MenuKit::SafeColumn(*root);
    hud->home = MenuKit::RefTo(MenuKit::Button(*column, "Home", "HOME", TOP_LEFT, {115, ROW_Y},
                                               {170, GameplayTemplate::ROW_HEIGHT}, Palette::RED, 42));
    hud->kills = MenuKit::RefTo(Pill(*column, "Kills", 395, 350, "Kills: 0", 50, Palette::GOLD));
    hud->timer = MenuKit::RefTo(Pill(*column, "Timer", 700, 220, "0:00", 44, Palette::TEXT));
    hud->pause = MenuKit::RefTo(PauseButton(*column));
    return root;
}

}  // namespace content
