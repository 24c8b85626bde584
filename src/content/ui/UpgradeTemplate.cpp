/*
 * Assembles the commander and upgrade screen and stores references to its widgets in the screen
 * component on the root. A backdrop goes in first, then a column with the title, a commander card
 * that stretches with the screen height, and three upgrade rows stacked up from the bottom. The
 * portrait is not a picture file: a separate camera and an image sprite share one tag, and the
 * card shows what that camera sees. Texts, prices and visibility set here are only the starting
 * state.
 */
#include "content/ui/UpgradeTemplate.h"

#include <array>
#include <string>

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "engine/render/Camera.h"
#include "game/ui/UIUpgrade.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 LEFT{0, 0.5f};
constexpr Vec2 RIGHT{1, 0.5f};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;

// The commander card spans from above the rows to below the title, so tall
// screens give the portrait the extra height.
constexpr float CARD_BOTTOM = 790;
// With a bar of 170 this is 300. The title pill spans 188 to 284 below the top, which leaves 16
// between it and the card.
constexpr float CARD_TOP_GAP = BELOW_PANEL + 130;
constexpr float CARD_WIDTH = 1000;
constexpr Vec2 EQUIP_SIZE{380, 104};

constexpr float ROW_WIDTH = 1000;
constexpr float ROW_HEIGHT = 170;
// Row centres measured from the column's bottom. Steps of 190 leave 20 between rows 170 tall, and
// the top row ends at 755, which is 35 below CARD_BOTTOM.
constexpr float ROW_Y[] = {670, 480, 290};  // damage, reload, magazine
constexpr Vec2 BUY_SIZE{310, 134};
// The button's centre: at 310 wide it keeps 25 from the row's edge and starts 335 in from it.
constexpr float BUY_X = -180;  // from the row's right edge

// The position in this list is the commander's index. Too many names do not compile, while too few
// leave empty strings at the end.
const std::array<std::string, game::UIUpgrade::COMMANDER_COUNT> NAMES = {"CAPTAIN", "ION", "AGENT", "FLAMETHROWER"};
// The frontend draws an image named "camera:TAG" as what the camera tagged TAG sees.
const std::string PORTRAIT_SPRITE = std::string("camera:") + UpgradeTemplate::PORTRAIT_TAG;

// The button must have a child named "Text" with a Label on it, as the lookup is dereferenced
// without a check.
engine::Label& Caption(engine::Button& button) {
    return *button.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>();
}

std::shared_ptr<GameObject> Card(GameObject& column) {
    auto card = UiKit::Node(column, "Commander");
    auto* rect = card->GetComponent<engine::RectTransform>();
    // Both anchors sit at half the width but at opposite ends of the height, so the width stays
    // fixed while the height follows the column. A column 1920 tall gives a card of 1920 - 790 -
    // 300 = 830.
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {0.5f, 1};
    rect->SetOffsets({-CARD_WIDTH / 2, CARD_BOTTOM}, {CARD_WIDTH / 2, -CARD_TOP_GAP});
    UiKit::AddImage(*card, Palette::PANEL, 44);
    return card;
}

void Portrait(GameObject& card) {
    auto frame = UiKit::Fill(card, "Portrait");
    // Insets from the card's edges: 140 below clears the equip control, which ends at 124, and 150
    // above clears the page dots, which end at 134. The sides leave room for the arrows.
    frame->GetComponent<engine::RectTransform>()->SetOffsets({120, 140}, {-120, -150});
    MenuKit::Decor(*frame, Palette::NIGHT, 32).sprite = PORTRAIT_SPRITE;
}

engine::Button& Arrow(GameObject& card, const std::string& name, bool left) {
    // The caption is empty because the arrow is drawn by the icon child below.
    auto& button = MenuKit::Button(card, name, "", left ? LEFT : RIGHT, {left ? 70.0f : -70.0f, 0}, {MenuKit::TAP, 200},
                                   Palette::PANEL_LIGHT, 40);
    auto icon = UiKit::Box(button.Owner(), "Icon", {0.5f, 0.5f}, {0, 6}, {64, 64});
    MenuKit::Decor(*icon, Palette::TEXT).sprite = left ? "arrow_left" : "arrow_right";
    return button;
}

void PageDots(GameObject& card, game::UIUpgrade& screen) {
    for (int i = 0; i < game::UIUpgrade::COMMANDER_COUNT; i++) {
        // 1.5 is the middle index of four dots, giving -66, -22, 22 and 66. Another commander
        // count needs a different middle to stay centred.
        const float x = (static_cast<float>(i) - 1.5f) * 44;
        auto dot = UiKit::Box(card, "Dot" + std::to_string(i), TOP, {x, -122}, {24, 24});
        // Pushed in index order, so a dot's place in the list matches its commander's place in
        // NAMES.
        screen.pageDots.push_back(MenuKit::RefTo(MenuKit::Decor(*dot, Palette::TEXT, 12)));
    }
    screen.dotOn = Palette::GOLD;
    screen.dotOff = Palette::PANEL_LIGHT;
}

void EquipControls(GameObject& card, game::UIUpgrade& screen) {
    screen.equip =
        MenuKit::RefTo(MenuKit::Button(card, "Equip", "EQUIP", BOTTOM, {0, 72}, EQUIP_SIZE, Palette::ORANGE, 52));
    // The button and the marker below share one position and size, so only one should be active at
    // a time. The screen starts with the marker shown.
    screen.equip->Owner().SetActive(false);
    auto marker = UiKit::Box(card, "Equipped", BOTTOM, {0, 72}, EQUIP_SIZE);
    MenuKit::Decor(*marker, MenuKit::Darker(Palette::GREEN, 0.8f), 52);
    auto tick = UiKit::Box(*marker, "Check", LEFT, {52, 0}, {56, 56});
    MenuKit::Decor(*tick, Palette::TEXT).sprite = "check";
    UiKit::MakeText(*marker, "Text", "EQUIPPED", {0.5f, 0.5f}, {28, 0}, {280, 80}, 46, Palette::TEXT, true);
    screen.equipped = MenuKit::RefTo(marker);
}

void BuildCommander(GameObject& column, game::UIUpgrade& screen) {
    auto card = Card(column);
    Portrait(*card);
    screen.commanderName =
        MenuKit::RefTo(UiKit::MakeText(*card, "Name", NAMES[0], TOP, {0, -64}, {720, 86}, 64, Palette::TEXT, true));
    // The component gets its own copy of the names, and the label above starts with the first of
    // them.
    screen.commanderNames.assign(NAMES.begin(), NAMES.end());
    PageDots(*card, screen);
    screen.prev = MenuKit::RefTo(Arrow(*card, "Prev", true));
    screen.next = MenuKit::RefTo(Arrow(*card, "Next", false));
    EquipControls(*card, screen);
}

// Widgets of one upgrade row.
struct RowParts {
    engine::Label* level = nullptr;
    engine::Label* effect = nullptr;
    engine::Label* price = nullptr;
    engine::Button* buy = nullptr;
    // An owning pointer, unlike the raw ones above, which point at components the row's nodes keep
    // alive.
    std::shared_ptr<GameObject> maxMarker;
};

// The name becomes the row's node name, while title and unit are the texts drawn.
struct RowLook {
    const char* name;
    const char* title;
    const char* unit;
    engine::Color accent;
};

engine::Label& LeftText(GameObject& row, const std::string& name, const std::string& text, float y, float size,
                        engine::Color color, bool bold) {
    // Box places by centre, so 200 with a width of 320 puts the left edge at 40 for each text made
    // here. The box is 14 taller than the font size.
    auto& label = UiKit::MakeText(row, name, text, LEFT, {200, y}, {320, size + 14}, size, color, bold);
    label.alignment = engine::TEXT_ALIGN::LEFT;
    return label;
}

void BuyButton(GameObject& row, RowParts& parts) {
    auto& buy = MenuKit::Button(row, "Buy", "UPGRADE", RIGHT, {BUY_X, 0}, BUY_SIZE, Palette::GREEN, 36);
    auto* text = Caption(buy).Owner().GetComponent<engine::RectTransform>();
    // Raising the lower anchor to mid-height, 67 of 134, keeps the caption in the upper half and
    // frees the lower half for the price.
    text->anchorMin = {0, 0.5f};
    text->SetOffsets({0, 0}, {0, -4});
    // Spans 12 to 68 above the button's bottom edge, just under the caption.
    auto priceNode = UiKit::Box(buy.Owner(), "Price", {0.5f, 0}, {0, 40}, {290, 56});
    parts.price = &UiKit::AddLabel(*priceNode, "<sprite=19>2000", 42, Palette::NIGHT, true);
    parts.buy = &buy;
}

RowParts UpgradeRow(GameObject& column, const RowLook& look, float y) {
    auto row = UiKit::Box(column, look.name, BOTTOM, {0, y}, {ROW_WIDTH, ROW_HEIGHT});
    MenuKit::Decor(*row, Palette::PANEL, 32);
    auto accent = UiKit::Box(*row, "Accent", LEFT, {22, 0}, {14, ROW_HEIGHT - 44});
    MenuKit::Decor(*accent, look.accent, 7);
    RowParts parts;
    LeftText(*row, "Title", look.title, 30, 48, Palette::TEXT, true);
    parts.level = &LeftText(*row, "Level", "lvl 1", -34, 38, Palette::TEXT_MUTED, false);
    // Beside the level, so the greyed button keeps its price in view.
    parts.maxMarker = UiKit::Box(*row, "Max", LEFT, {240, -34}, {104, 44});
    MenuKit::Decor(*parts.maxMarker, Palette::GOLD, 22);
    auto maxText = UiKit::Fill(*parts.maxMarker, "Text");
    UiKit::AddLabel(*maxText, "MAX", 32, Palette::NIGHT, true);
    // Hidden at first, in line with the starting text "lvl 1".
    parts.maxMarker->SetActive(false);
    // Starts empty. Its box runs from 365 to 595, between the left texts, which end at 360, and
    // the buy button, which starts at 665.
    parts.effect = &UiKit::MakeText(*row, "Effect", "", LEFT, {480, 16}, {230, 76}, 62, Palette::GOLD, true);
    UiKit::MakeText(*row, "Unit", look.unit, LEFT, {480, -46}, {230, 44}, 34, Palette::TEXT_MUTED);
    BuyButton(*row, parts);
    return parts;
}

void BuildRows(GameObject& column, game::UIUpgrade& screen) {
    const RowLook looks[] = {{"Damage", "DAMAGE", "per shot", Palette::RED},
                             {"Reload", "RELOAD", "to reload", Palette::BLUE},
                             {"Magazine", "MAGAZINE", "rounds", Palette::ORANGE}};
    // The same index picks the look and the height, so looks and ROW_Y must keep the same order:
    // damage, reload, magazine.
    RowParts dmg = UpgradeRow(column, looks[0], ROW_Y[0]);
    RowParts rld = UpgradeRow(column, looks[1], ROW_Y[1]);
    RowParts blt = UpgradeRow(column, looks[2], ROW_Y[2]);
    // RowParts is a local carrier, so its contents are turned into references on the screen here,
    // before it goes out of scope.
    screen.dmgLvl1 = MenuKit::RefTo(*dmg.level);
    screen.dmgEffect = MenuKit::RefTo(*dmg.effect);
    screen.dmgPrice = MenuKit::RefTo(*dmg.price);
    screen.UprDmg = MenuKit::RefTo(*dmg.buy);
    screen.dmgMax = MenuKit::RefTo(dmg.maxMarker);
    screen.rldLvl1 = MenuKit::RefTo(*rld.level);
    screen.rldEffect = MenuKit::RefTo(*rld.effect);
    screen.rldPrice = MenuKit::RefTo(*rld.price);
    screen.UprRld = MenuKit::RefTo(*rld.buy);
    screen.rldMax = MenuKit::RefTo(rld.maxMarker);
    screen.bltLvl1 = MenuKit::RefTo(*blt.level);
    screen.bltEffect = MenuKit::RefTo(*blt.effect);
    screen.bltPrice = MenuKit::RefTo(*blt.price);
    screen.UprBlt = MenuKit::RefTo(*blt.buy);
    screen.bltMax = MenuKit::RefTo(blt.maxMarker);
}

// Off, so it never competes with the game camera; the screen places it at the tower.
void BuildPortraitCamera(GameObject& root, game::UIUpgrade& screen) {
    // Made by hand instead of through UiKit::Node, because this is a scene object with a Camera
    // and needs neither a RectTransform nor the UI layer.
    auto node = std::make_shared<GameObject>("PortraitCamera");
    // Must be the same tag that PORTRAIT_SPRITE is built from, or the portrait image would name a
    // camera that does not exist.
    node->tag = UpgradeTemplate::PORTRAIT_TAG;
    node->GetTransform().SetParent(&root, false);
    auto camera = node->AddComponent<engine::Camera>();
    camera->fieldOfView = 30;
    camera->SetEnabled(false);
    screen.portraitCamera = MenuKit::RefTo(node);
}
}  // namespace

std::shared_ptr<GameObject> UpgradeTemplate::Build() {
    auto root = UiKit::ScreenRoot("Upgrade");
    auto screen = root->AddComponent<game::UIUpgrade>();
    // The stage stays out of sight: its board labels would show beside the panel,
    // and a tap there must not reach the board. The portrait has its own camera.
    // Below the top bar, whose buttons stay reachable over this screen.
    auto backdrop = UiKit::Node(*MenuKit::SafeArea(*root), "Backdrop");
    auto* rect = backdrop->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // Stretches over the safe area except for a strip of 170 at the top, which is left to the bar.
    rect->SetOffsets({0, 0}, {0, -BELOW_PANEL});
    UiKit::AddImage(*backdrop, Palette::NIGHT);
    auto column = MenuKit::SafeColumn(*root);
    auto title = UiKit::Box(*column, "Title", TOP, {0, -BELOW_PANEL - 66}, {620, 96});
    MenuKit::Decor(*title, Palette::PANEL, 48);
    auto titleText = UiKit::Fill(*title, "Text");
    UiKit::AddLabel(*titleText, "COMMANDERS", 60, Palette::GOLD, true);
    // The card and the rows do not read each other's nodes; what keeps them apart is the constants
    // at the top, so change those together.
    BuildCommander(*column, *screen);
    BuildRows(*column, *screen);
    screen->close = MenuKit::RefTo(
        MenuKit::Button(*column, "Close", "CLOSE", BOTTOM, {0, 110}, {440, MenuKit::TAP}, Palette::RED, 54));
    BuildPortraitCamera(*root, *screen);
    return root;
}

}  // namespace content
