#include "content/ui/MainMenuTemplate.h"

#include <array>
#include <string>

#include "content/ui/MenuButtonRow.h"
#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "game/ui/UIMenu.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr engine::Color SIDE_COLOR = Palette::BLUE;

// Stage strip: the current marker sits at the strip's centre, so marker i lies
// where the scroll for its fifteen levels puts it.
constexpr std::array<float, 8> MARKER_X = {107, 315, 525, 731, 939, 1147, 1355, 1563};
constexpr float STRIP_LENGTH = 1800;
constexpr float STRIP_VIEW_WIDTH = 1000;  // inside the column, clear of the screen's edges
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;

// Sprites of the four stage areas; the image colour shows until they are drawn.
const std::array<std::string, 4> AREA_SPRITES = {"Areas/Stage1", "Areas/Stage2", "Areas/Stage3", "Areas/Stage4"};

void BuildStageStrip(GameObject& column, game::UIMenu& menu) {
    auto view = UiKit::Box(column, "StageStrip", TOP, {0, -BELOW_PANEL - 175}, {STRIP_VIEW_WIDTH, 90});
    auto strip = UiKit::Node(*view, "WaveBar");
    strip->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {-MARKER_X[0], 0}, {STRIP_LENGTH, 90}, {0, 0.5f});
    // The line in pieces between the markers: the menu hides whatever leaves the view.
    for (size_t i = 0; i + 1 < MARKER_X.size(); i++) {
        const float from = MARKER_X[i], to = MARKER_X[i + 1];
        auto line = UiKit::Box(*strip, "Line" + std::to_string(i), {0, 0.5f}, {(from + to) / 2, 0}, {to - from, 8});
        MenuKit::Decor(*line, Palette::PANEL_LIGHT, 4);
    }
    for (size_t i = 0; i < MARKER_X.size(); i++) {
        auto marker = UiKit::Box(*strip, "Marker" + std::to_string(i), {0, 0.5f}, {MARKER_X[i], 0}, {84, 84});
        MenuKit::Decor(*marker, Palette::PANEL, 42);
        auto text = UiKit::Fill(*marker, "Text");
        UiKit::AddLabel(*text, std::to_string(1 + 15 * i), 34, Palette::GOLD, true);
    }
    menu.waveBar = engine::Ref<engine::RectTransform>(strip->GetComponent<engine::RectTransform>());
}

void BuildStageBar(GameObject& column, game::UIMenu& menu) {
    const float y = -BELOW_PANEL - 285;
    // The stage played now and the next one, as pictures of their ground; the next is dimmed, not reached yet.
    auto curr = UiKit::Box(column, "CurrArea", TOP, {-455, y}, {110, 110});
    menu.currArea = MenuKit::RefTo(MenuKit::Decor(*curr, Palette::TEXT, 24));
    curr->GetComponent<engine::Image>()->sprite = AREA_SPRITES[0];
    auto next = UiKit::Box(column, "NextArea", TOP, {455, y}, {110, 110});
    menu.nextArea = MenuKit::RefTo(MenuKit::Decor(*next, {0.55f, 0.58f, 0.62f, 1}, 24));
    next->GetComponent<engine::Image>()->sprite = AREA_SPRITES[1];
    menu.areaSpr.assign(AREA_SPRITES.begin(), AREA_SPRITES.end());

    auto bar = UiKit::Box(column, "StageBar", TOP, {0, y}, {740, 44});
    MenuKit::Decor(*bar, Palette::NIGHT, 22);
    for (int i = 0; i < MainMenuTemplate::STAGE_SEGMENTS; i++) {
        // The menu spreads the frames of the current stage over the bar; this is the widest case.
        auto frame = UiKit::Node(*bar, "Frame" + std::to_string(i));
        auto* rect = frame->GetComponent<engine::RectTransform>();
        rect->anchorMin = {static_cast<float>(i) / MainMenuTemplate::STAGE_SEGMENTS, 0};
        rect->anchorMax = {static_cast<float>(i + 1) / MainMenuTemplate::STAGE_SEGMENTS, 1};
        rect->SetOffsets({1.5f, 6}, {-1.5f, -6});
        MenuKit::Decor(*frame, Palette::PANEL_LIGHT, 4);
        auto segment = UiKit::Fill(*frame, "Segment");
        MenuKit::Decor(*segment, Palette::ORANGE, 4);
        segment->SetActive(false);
        menu.currentStageBar.push_back(MenuKit::RefTo(segment));
    }
    // On a dark plate: light text alone is lost on the sand and snow stages.
    auto plate = UiKit::Box(column, "LevelPlate", TOP, {0, y - 72}, {330, 64});
    MenuKit::Decor(*plate, {Palette::NIGHT.r, Palette::NIGHT.g, Palette::NIGHT.b, 0.7f}, 32);
    menu.levelCounter = MenuKit::RefTo(
        UiKit::MakeText(*plate, "LevelCounter", "WAVE 1/15", {0.5f, 0.5f}, {0, 0}, {310, 60}, 40, Palette::TEXT, true));
}

void BuildStageInfo(GameObject& column, game::UIMenu& menu) {
    menu.level = MenuKit::RefTo(
        UiKit::MakeText(column, "Level", "WAVE 1", TOP, {0, -BELOW_PANEL - 75}, {760, 110}, 84, Palette::TEXT, true));
    BuildStageStrip(column, menu);
    BuildStageBar(column, menu);
}

void BuildActions(GameObject& column, game::UIMenu& menu) {
    const auto row = MenuButtonRow::Build(column, {Palette::GREEN, {"Horde", "HORDE", Palette::RED}, SIDE_COLOR});
    MenuButtonRow::Wire(row, menu);
    menu.horde = MenuKit::RefTo(*row.mode);
    menu.armyBase.push_back(MenuKit::RefTo(*row.base));
}

// A hint card: a bold title over one line of text.
void HintCard(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, const std::string& title,
              const std::string& text) {
    auto card = UiKit::Box(parent, name, anchor, position, {900, 170});
    MenuKit::Decor(*card, Palette::PANEL, 36);
    UiKit::MakeText(*card, "Title", title, {0.5f, 1}, {0, -50}, {860, 70}, 54, Palette::GOLD, true);
    UiKit::MakeText(*card, "Text", text, {0.5f, 0}, {0, 48}, {860, 60}, 38, Palette::TEXT);
}

// The recruit tutorial: everything else dimmed, its own recruit button over the real one.
void BuildRecruitTutorial(GameObject& root, game::UIMenu& menu) {
    auto overlay = MenuKit::Overlay(root, "Tutorial", true);
    auto column = MenuKit::SafeColumn(*overlay);
    // Above the side buttons' top row, so BASE stays whole beside the recruit button.
    HintCard(*column, "Hint", BOTTOM, {0, 700}, "RECRUIT A TROOP", "Troops on the board hold the line for you.");
    menu.randomUnlockTutorial = MenuKit::RefTo(MenuButtonRow::RecruitButton(*column, "RandomUnlock"));
    auto tapHere = UiKit::Box(menu.randomUnlockTutorial->Owner(), "Price", {0.5f, 0}, {0, 42}, {400, 62});
    UiKit::AddLabel(*tapHere, "TAP HERE", 44, Palette::NIGHT, true);
    overlay->SetActive(false);
    menu.tutorial = MenuKit::RefTo(overlay);
}

// The merge tutorial lets every tap through: the board is what the player must touch.
void BuildMergeTutorial(GameObject& root, game::UIMenu& menu) {
    auto overlay = MenuKit::Overlay(root, "TutorialMerge", false);
    auto column = MenuKit::SafeColumn(*overlay);
    // The card covers 435 to 605 below the top panel, which keeps it under the level counter,
    // whose box ends at 389.
    HintCard(*column, "Hint", TOP, {0, -BELOW_PANEL - 520}, "MERGE", "Drag a troop onto a matching one.");
    overlay->SetActive(false);
    menu.tutorialMerge = MenuKit::RefTo(overlay);
}

void BuildBaseTutorial(GameObject& root, game::UIMenu& menu) {
    auto overlay = MenuKit::Overlay(root, "TutorialBase", true);
    auto column = MenuKit::SafeColumn(*overlay);
    HintCard(*column, "Hint", BOTTOM, {0, 800}, "BUILD YOUR BASE", "It earns money even while you are away.");
    auto& base = MenuButtonRow::SideButton(*column, "Base", "BASE", true, 2, SIDE_COLOR);
    menu.armyBase.push_back(MenuKit::RefTo(base));
    overlay->SetActive(false);
    menu.tutorialBase = MenuKit::RefTo(overlay);
}
}  // namespace

std::shared_ptr<GameObject> MainMenuTemplate::Build() {
    auto root = UiKit::ScreenRoot("MainMenu");
    auto menu = root->AddComponent<game::UIMenu>();
    auto column = MenuKit::SafeColumn(*root);
    BuildStageInfo(*column, *menu);
    BuildActions(*column, *menu);
    // Later siblings draw on top: the overlays cover the menu.
    BuildRecruitTutorial(*root, *menu);
    BuildMergeTutorial(*root, *menu);
    BuildBaseTutorial(*root, *menu);
    return root;
}

}  // namespace content
