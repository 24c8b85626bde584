#include "content/ui/SettingsTemplate.h"

#include "content/ui/MenuKit.h"
#include "engine/animation/Animator.h"
#include "game/ui/UISettings.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 CARD_SIZE{860, 1400};
constexpr float CARD_Y = -200;  // grown downwards: the rows keep their place on screen
constexpr Vec2 SWITCH_SIZE{200, 100};
constexpr float KNOB_X = 50;
// In the order of the switches' data (sound, vibration, music), placed to read as
// the pause dialog does: sound, music, vibration.
constexpr float ROW_Y[] = {-280, -600, -440};
constexpr const char* ROW_NAMES[] = {"SOUND", "VIBRATION", "MUSIC"};
constexpr float QUALITY_Y = -760;
constexpr const char* QUALITY_NAMES[] = {"100%", "75%", "50%"};
constexpr float SAVE_Y = -920;
// 44 CSS px and more on a 360 px wide phone, where one CSS px is 3 of the canvas's units.
constexpr Vec2 SAVE_BUTTON_SIZE{350, 140};

// Off: grey track, knob on the left. On: the green track and the right knob fade in over it.
game::UISettings::ToggleData BuildSwitch(GameObject& card, const std::string& name, float y) {
    // The tap target is a thumb tall around the drawn track.
    auto node = UiKit::Box(card, name, TOP, {220, y}, MenuKit::TapSize(SWITCH_SIZE));
    UiKit::AddImage(*node, Palette::CLEAR);
    auto track = UiKit::Box(*node, "Track", CENTRE, {0, 0}, SWITCH_SIZE);
    MenuKit::Decor(*track, Palette::NIGHT, SWITCH_SIZE.y / 2);
    auto knobOff = UiKit::Box(*track, "HandleOff", CENTRE, {-KNOB_X, 0}, {84, 84});
    MenuKit::Decor(*knobOff, Palette::TEXT_MUTED, 42);
    auto on = UiKit::Fill(*track, "BackgroundOn");
    auto& backgroundOn = MenuKit::Decor(*on, Palette::GREEN, SWITCH_SIZE.y / 2);
    auto knobOn = UiKit::Box(*track, "HandleOn", CENTRE, {KNOB_X, 0}, {84, 84});
    auto& handleOn = MenuKit::Decor(*knobOn, Palette::TEXT, 42);
    auto toggle = node->AddComponent<engine::Switch>();
    return {MenuKit::RefTo(backgroundOn), MenuKit::RefTo(handleOn), engine::Ref<engine::Switch>(toggle)};
}

void BuildRows(GameObject& card, game::UISettings& settings) {
    for (int i = 0; i < 3; i++) {
        auto row = UiKit::Box(card, std::string(ROW_NAMES[i]) + "Row", TOP, {0, ROW_Y[i]}, {740, 130});
        MenuKit::Decor(*row, Palette::PANEL_LIGHT, 30);
        UiKit::MakeText(*row, "Label", ROW_NAMES[i], {0, 0.5f}, {230, 0}, {400, 80}, 52, Palette::TEXT, true)
            .alignment = engine::TEXT_ALIGN::LEFT;
        settings.toggleData.push_back(BuildSwitch(card, ROW_NAMES[i], ROW_Y[i]));
    }
}
// How sharp the scene is drawn: fewer pixels for a phone that cannot keep up.
void BuildQuality(GameObject& card, game::UISettings& settings) {
    auto row = UiKit::Box(card, "QualityRow", TOP, {0, QUALITY_Y}, {740, 150});
    MenuKit::Decor(*row, Palette::PANEL_LIGHT, 30);
    UiKit::MakeText(*row, "Label", "QUALITY", {0, 0.5f}, {150, 0}, {240, 80}, 44, Palette::TEXT, true).alignment =
        engine::TEXT_ALIGN::LEFT;
    for (int i = 0; i < 3; i++)
        settings.quality.push_back(MenuKit::RefTo(MenuKit::Button(
            *row, std::string("Quality") + QUALITY_NAMES[i], QUALITY_NAMES[i], {1, 0.5f},
            {-85.0f - 146.0f * static_cast<float>(2 - i), 0}, {MenuKit::TAP, MenuKit::TAP}, Palette::BLUE, 34)));
}

// Moving the progress to another device: the save out as a file, or one read back in
// after the player confirms on a sheet over the card; a line under the buttons says how it went.
void BuildSaveMove(GameObject& card, game::UISettings& settings) {
    settings.exportSave = MenuKit::RefTo(
        MenuKit::Button(card, "ExportSave", "EXPORT SAVE", TOP, {-185, SAVE_Y}, SAVE_BUTTON_SIZE, Palette::BLUE, 44));
    settings.importSave = MenuKit::RefTo(
        MenuKit::Button(card, "ImportSave", "IMPORT SAVE", TOP, {185, SAVE_Y}, SAVE_BUTTON_SIZE, Palette::BLUE, 44));
    settings.saveNote = MenuKit::RefTo(
        UiKit::MakeText(card, "SaveNote", "", TOP, {0, SAVE_Y - 120}, {800, 90}, 36, Palette::TEXT_MUTED));
    auto sheet = UiKit::Fill(card, "ImportConfirm");
    UiKit::AddImage(*sheet, Palette::PANEL, 48);  // takes the taps meant for the card below
    UiKit::MakeText(*sheet, "Question", "Replace your progress with the imported save? This cannot be undone.", CENTRE,
                    {0, 220}, {760, 300}, 52, Palette::TEXT, true);
    settings.confirmImport =
        MenuKit::RefTo(MenuKit::Button(*sheet, "Replace", "REPLACE", CENTRE, {0, -60}, {560, 150}, Palette::GREEN, 60));
    settings.cancelImport = MenuKit::RefTo(
        MenuKit::Button(*sheet, "Keep", "KEEP MY PROGRESS", CENTRE, {0, -260}, {560, 150}, Palette::PANEL_LIGHT, 48));
    settings.importSheet = MenuKit::RefTo(sheet);
    sheet->SetActive(false);
}
}  // namespace

std::shared_ptr<GameObject> SettingsTemplate::Build() {
    auto root = UiKit::ScreenRoot("Settings");
    UiKit::AddImage(*root, Palette::DIM);
    auto settings = root->AddComponent<game::UISettings>();
    auto animator = root->AddComponent<engine::Animator>();
    animator->AddState({"Close", 0.3f, false, "", {}, {}});
    auto column = MenuKit::SafeColumn(*root);
    auto card = UiKit::Box(*column, "Card", CENTRE, {0, CARD_Y}, CARD_SIZE);
    UiKit::AddImage(*card, Palette::PANEL, 48);
    auto gear = UiKit::Box(*card, "Gear", TOP, {-250, -110}, {90, 90});
    MenuKit::Decor(*gear, Palette::GOLD).sprite = "Icons/Gear";
    UiKit::MakeText(*card, "Title", "SETTINGS", TOP, {40, -110}, {560, 110}, 80, Palette::GOLD, true);
    BuildRows(*card, *settings);
    BuildQuality(*card, *settings);
    settings->accept =
        MenuKit::RefTo(MenuKit::Button(*card, "Accept", "OK", {0.5f, 0}, {0, 140}, {460, 150}, Palette::GREEN, 68));
    BuildSaveMove(*card, *settings);  // after OK: the confirmation sheet covers it
    return root;
}

}  // namespace content
