/*
 * Assembles the pause screen and hands its working parts to the UIPause component on the root.
 * Build adds that component first, because BuildCard and BuildRows write the buttons, the switches
 * and the panel straight into it. The count is made last, beside the card and not inside it.
 */
#include "content/ui/PauseTemplate.h"

#include "content/ui/MenuKit.h"
#include "engine/animation/Animator.h"
#include "game/ui/UIPause.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 CARD_SIZE{860, 1080};
// The knob slides between -22.5 and +22.5: a compact track.
constexpr Vec2 SWITCH_SIZE{130, 72};
constexpr float KNOB = 60;
// Distances down from the card's top. Rows are 140 apart and 120 tall, which leaves 20 between
// them. The index also picks the name in ROW_NAMES, so both arrays need an entry for each turn of
// the loop in BuildRows.
constexpr float ROW_Y[] = {-270, -410, -550};  // sound, music, vibration
constexpr const char* ROW_NAMES[] = {"SOUND", "MUSIC", "VIBRATION"};

game::UIPause::ToggleData BuildSwitch(GameObject& row, const std::string& name) {
    // The tap target is a thumb tall around the drawn track.
    auto node = UiKit::Box(row, name, {1, 0.5f}, {-110, 0}, MenuKit::TapSize(SWITCH_SIZE));
    // TapSize turns 130 by 72 into 136 by 136. The drawn parts all come from Decor and let the
    // pointer through, so this clear image is what gets hit. With rows 140 apart, neighbouring
    // targets stay 4 units clear of each other.
    UiKit::AddImage(*node, Palette::CLEAR);
    auto track = UiKit::Box(*node, "Track", CENTRE, {0, 0}, SWITCH_SIZE);
    MenuKit::Decor(*track, Palette::NIGHT, SWITCH_SIZE.y / 2);
    // Covers the dark track completely when shown. The knob is added after it and so is drawn on
    // top of both.
    auto on = UiKit::Fill(*track, "BackgroundOn");
    auto& backgroundOn = MenuKit::Decor(*on, Palette::GREEN, SWITCH_SIZE.y / 2);
    auto knob = UiKit::Box(*track, "Handle", CENTRE, {game::UIPause::HANDLE_X, 0}, {KNOB, KNOB});
    MenuKit::Decor(*knob, Palette::TEXT, KNOB / 2);
    auto toggle = node->AddComponent<engine::Switch>();
    return {engine::Ref<engine::RectTransform>(knob->GetComponent<engine::RectTransform>()),
            MenuKit::RefTo(backgroundOn), engine::Ref<engine::Switch>(toggle)};
}

void BuildRows(GameObject& card, game::UIPause& pause) {
    for (int i = 0; i < 3; i++) {
        auto row = UiKit::Box(card, std::string(ROW_NAMES[i]) + "Row", TOP, {0, ROW_Y[i]}, {740, 120});
        MenuKit::Decor(*row, Palette::PANEL_LIGHT, 30);
        UiKit::MakeText(*row, "Label", ROW_NAMES[i], {0, 0.5f}, {230, 0}, {400, 80}, 50, Palette::TEXT, true)
            .alignment = engine::TEXT_ALIGN::LEFT;
        // The data carries no name, so the position in the list tells the switches apart: 0 sound,
        // 1 music, 2 vibration.
        pause.toggleData.push_back(BuildSwitch(*row, ROW_NAMES[i]));
    }
}

void BuildCard(GameObject& column, game::UIPause& pause) {
    auto card = UiKit::Box(column, "Card", CENTRE, {0, 40}, CARD_SIZE);
    UiKit::AddImage(*card, Palette::PANEL, 48);
    UiKit::MakeText(*card, "Title", "PAUSED", TOP, {0, -120}, {700, 120}, 96, Palette::GOLD, true);
    BuildRows(*card, pause);
    pause.resume =
        MenuKit::RefTo(MenuKit::Button(*card, "Resume", "RESUME", BOTTOM, {0, 330}, {620, 170}, Palette::GREEN, 72));
    pause.home =
        MenuKit::RefTo(MenuKit::Button(*card, "Home", "HOME", BOTTOM, {0, 135}, {620, MenuKit::TAP}, Palette::RED, 56));
    pause.panel = MenuKit::RefTo(card);
}
}  // namespace

std::shared_ptr<GameObject> PauseTemplate::Build() {
    auto root = UiKit::ScreenRoot("Pause");
    UiKit::AddImage(*root, Palette::DIM);  // the frozen round takes no tap, the count included
    auto pause = root->AddComponent<game::UIPause>();
    auto animator = root->AddComponent<engine::Animator>();
    animator->AddState({"Open", 0.2f, false, "", {}, {}});
    animator->AddState({"Close", 0.3f, false, "", {}, {}});
    // Must match the name of a state added above.
    animator->defaultState = "Open";
    auto column = MenuKit::SafeColumn(*root);
    BuildCard(*column, *pause);
    // A child of the column, so hiding the card leaves the count visible; being added after the
    // card, it is drawn over it.
    pause->countdown = MenuKit::RefTo(
        UiKit::MakeText(*column, "Countdown", "", CENTRE, {0, 60}, {600, 420}, 340, Palette::GOLD, true));
    return root;
}

}  // namespace content
