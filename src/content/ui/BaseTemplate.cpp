#include "content/ui/BaseTemplate.h"

#include <array>
#include <string>

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBaseIsland.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;
using game::BASE_TYPE;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr const char* COIN = "<sprite=19>";

// The earnings card and what sits in it, from the top of the column.
constexpr float CARD_Y = -(TopPanelTemplate::BAR_HEIGHT + BaseTemplate::CARD_GAP + BaseTemplate::CARD_SIZE.y / 2);
constexpr Vec2 BAR_SIZE{880, 60};
constexpr float BAR_Y = -250;
constexpr Vec2 CLAIM_ROW{900, 140};
constexpr float CLAIM_ROW_Y = 100;  // from the card's bottom
constexpr Vec2 CLAIM_SIZE{430, 130};
constexpr float CLAIM_X = 235;

// A panel's button fills its lower part.
constexpr Vec2 ACTION_SIZE{290, 170};
constexpr float ACTION_Y = 110;  // from the panel's bottom

// Panels sit at a sixth, a half and five sixths of the screen's width, where the
// island camera shows the plots whatever the window's shape.
constexpr std::array<float, game::BASE_TYPE_COUNT> PANEL_X = {1.0f / 6, 0.5f, 5.0f / 6};

struct Building {
    BASE_TYPE type;
    const char* node;
    const char* analytics;  // "name" in the build and upgrade events
};
constexpr std::array<Building, game::BASE_TYPE_COUNT> BUILDINGS = {
    Building{BASE_TYPE::BARRACK, "Barrack", "barrack"}, Building{BASE_TYPE::COMMANDO, "Commando", "commando"},
    Building{BASE_TYPE::ARMORY, "Armory", "armory"}};

engine::Label& Caption(engine::Button& button) {
    return *button.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>();
}

// The caption moves to the button's upper part; a second line goes under it.
void RaiseCaption(engine::Button& button) {
    auto* text = button.Owner().GetTransform().Find("Text")->GetComponent<engine::RectTransform>();
    text->anchorMin = {0, 0.45f};
    text->SetOffsets({0, 0}, {0, 0});
}

// "<coin> price" across the lower part of a button; returns the price label.
engine::Label& PriceLine(GameObject& parent, const std::string& price) {
    auto row = UiKit::Box(parent, "Price", {0.5f, 0}, {0, 42}, {250, 60});
    UiKit::MakeText(*row, "Coin", COIN, {0.5f, 0.5f}, {-64, 0}, {60, 60}, 46);
    auto& label = UiKit::MakeText(*row, "Amount", price, {0.5f, 0.5f}, {36, 0}, {150, 60}, 46, Palette::TEXT, true);
    label.alignment = engine::TEXT_ALIGN::LEFT;
    return label;
}

// A gold rectangle around a control for the tutorial to point at, given by
// anchors and offsets as a rect is; it leaves a margin around them.
void Frame(GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    constexpr float MARGIN = 18;
    constexpr float T = 10;
    auto frame = UiKit::Node(parent, "Frame");
    auto* frameRect = frame->GetComponent<engine::RectTransform>();
    frameRect->anchorMin = anchorMin;
    frameRect->anchorMax = anchorMax;
    frameRect->SetOffsets(offsetMin - Vec2{MARGIN, MARGIN}, offsetMax + Vec2{MARGIN, MARGIN});
    const std::pair<Vec2, Vec2> edges[] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (auto& [low, high] : edges) {
        auto edge = UiKit::Node(*frame, "Edge");
        auto* rect = edge->GetComponent<engine::RectTransform>();
        rect->anchorMin = low;
        rect->anchorMax = high;
        rect->SetOffsets({-T / 2, -T / 2}, {T / 2, T / 2});
        MenuKit::Decor(*edge, Palette::GOLD, T / 2);
    }
}
void FrameAround(GameObject& parent, Vec2 anchor, Vec2 centre, Vec2 size) {
    Frame(parent, anchor, anchor, centre - size * 0.5f, centre + size * 0.5f);
}
// Around the whole row of building panels.
void FramePanels(GameObject& row) {
    Frame(row, {0, 0}, {1, 0}, {12, BaseTemplate::PANEL_BOTTOM},
          {-12, BaseTemplate::PANEL_BOTTOM + BaseTemplate::PANEL_SIZE.y});
}

// A gold knob at `tip`, next to what is pointed at, with a stalk `length` long
// toward the card: up (+1) or down (-1).
void Pointer(GameObject& parent, Vec2 anchor, Vec2 tip, float length, float direction) {
    auto stalk = UiKit::Box(parent, "Pointer", anchor, {tip.x, tip.y + direction * length / 2}, {12, length});
    MenuKit::Decor(*stalk, Palette::GOLD, 6);
    auto knob = UiKit::Box(parent, "Knob", anchor, tip, {44, 44});
    MenuKit::Decor(*knob, Palette::GOLD, 22);
}

void BuildEarnings(GameObject& column, game::UIBase& base) {
    auto card = UiKit::Box(column, "Earnings", TOP, {0, CARD_Y}, BaseTemplate::CARD_SIZE);
    MenuKit::Decor(*card, Palette::PANEL, 44);
    UiKit::MakeText(*card, "Title", "BASE EARNINGS", TOP, {0, -58}, {640, 70}, 48, Palette::GOLD, true);
    base.close = MenuKit::RefTo(
        MenuKit::Button(*card, "Close", "X", {1, 1}, {-88, -78}, {MenuKit::TAP, MenuKit::TAP}, Palette::RED, 60));
    base.earningText = MenuKit::RefTo(UiKit::MakeText(*card, "EarningText", std::string(COIN) + " 0", TOP, {0, -148},
                                                      {900, 100}, 92, Palette::TEXT, true));

    auto bar = UiKit::Box(*card, "Bar", TOP, {0, BAR_Y}, BAR_SIZE);
    MenuKit::Decor(*bar, Palette::NIGHT, BAR_SIZE.y / 2);
    auto fillNode = UiKit::Fill(*bar, "Fill");
    auto& fill = MenuKit::Decor(*fillNode, Palette::GOLD, BAR_SIZE.y / 2);
    fill.filled = true;
    fill.fillMethod = engine::FILL_METHOD::HORIZONTAL;
    fill.fillAmount = 0;
    base.fill = MenuKit::RefTo(fill);
    auto figure = UiKit::Fill(*bar, "Earning");
    base.earning = MenuKit::RefTo(UiKit::AddLabel(*figure, "0/0", 40, Palette::TEXT, true));

    // Read while there is nothing to claim; the claim group covers it otherwise.
    UiKit::MakeText(*card, "NothingYet", "BUILD TO START EARNING", BOTTOM, {0, CLAIM_ROW_Y}, CLAIM_ROW, 44,
                    Palette::TEXT_MUTED, true);
    // The claim group: both claims show and hide together.
    auto group = UiKit::Box(*card, "Claim", BOTTOM, {0, CLAIM_ROW_Y}, CLAIM_ROW);
    MenuKit::Decor(*group, {Palette::PANEL.r, Palette::PANEL.g, Palette::PANEL.b, 1});
    base.claim = MenuKit::RefTo(
        MenuKit::Button(*group, "Claim", "CLAIM", CENTRE, {-CLAIM_X, 0}, CLAIM_SIZE, Palette::GREEN, 58));
    auto& doubled = MenuKit::Button(*group, "ClaimAds", "x2", CENTRE, {CLAIM_X, 0}, CLAIM_SIZE, Palette::ORANGE, 58);
    auto& caption = Caption(doubled);
    caption.text = "CLAIM x2";
    base.claimAds = MenuKit::RefTo(doubled);
}

engine::Button& BuildButton(GameObject& panel, BASE_TYPE type) {
    auto& build = MenuKit::Button(panel, "Build", "BUILD", BOTTOM, {0, ACTION_Y}, ACTION_SIZE, Palette::GREEN, 54);
    RaiseCaption(build);
    const bool free = type == BASE_TYPE::ARMORY;  // the first armory costs nothing
    if (free)
        UiKit::MakeText(build.Owner(), "Price", "FREE", {0.5f, 0}, {0, 42}, {250, 60}, 46, Palette::GOLD, true);
    else
        PriceLine(build.Owner(), std::to_string(game::UIBaseIsland::BUILD_PRICE / 1000) + "k");
    return build;
}

void BuildUpgrade(GameObject& panel, game::UIBaseIsland& island) {
    auto& upgrade = MenuKit::Button(panel, "Upgrade", "", BOTTOM, {0, ACTION_Y}, ACTION_SIZE, Palette::BLUE, 50);
    auto notMax = UiKit::Fill(upgrade.Owner(), "NotMax");
    auto caption = UiKit::Fill(*notMax, "Caption");
    caption->GetComponent<engine::RectTransform>()->anchorMin = {0, 0.45f};
    UiKit::AddLabel(*caption, "UPGRADE", 50, Palette::TEXT, true);
    island.upgradePrice = MenuKit::RefTo(PriceLine(*notMax, "25k"));
    island.notMaxLvl = MenuKit::RefTo(notMax);
    auto max = UiKit::Fill(upgrade.Owner(), "Max");
    UiKit::AddLabel(*max, "MAX LEVEL", 48, Palette::GOLD, true);
    max->SetActive(false);
    island.maxLvl = MenuKit::RefTo(max);
    upgrade.Owner().SetActive(false);
    island.upgrade = MenuKit::RefTo(upgrade);
}

void BuildLocked(GameObject& panel, game::UIBaseIsland& island) {
    auto locked = UiKit::Box(panel, "Locked", TOP, {0, -128}, {300, 70});
    auto icon = UiKit::Box(*locked, "Lock", {0.5f, 0.5f}, {-112, 0}, {52, 52});
    MenuKit::Decor(*icon, Palette::TEXT_MUTED).sprite = "Icons/Lock";
    UiKit::MakeText(*locked, "Text", "NOT BUILT", {0.5f, 0.5f}, {30, 0}, {220, 60}, 36, Palette::TEXT_MUTED, true)
        .alignment = engine::TEXT_ALIGN::LEFT;
    island.locked = MenuKit::RefTo(locked);
}

void BuildPanel(GameObject& row, const Building& building, size_t index) {
    auto panel = UiKit::Box(row, building.node, {PANEL_X[index], 0},
                            {0, BaseTemplate::PANEL_BOTTOM + BaseTemplate::PANEL_SIZE.y / 2}, BaseTemplate::PANEL_SIZE);
    MenuKit::Decor(*panel, Palette::PANEL, 36);
    auto island = panel->AddComponent<game::UIBaseIsland>();
    island->isBarrack = building.type == BASE_TYPE::BARRACK;
    island->isCommando = building.type == BASE_TYPE::COMMANDO;
    island->isArmory = building.type == BASE_TYPE::ARMORY;
    island->name = building.analytics;
    island->lvlText = MenuKit::RefTo(UiKit::MakeText(*panel, "LvlText", game::UIBaseIsland::LevelText(building.type, 0),
                                                     TOP, {0, -52}, {310, 70}, 42, Palette::TEXT, true));
    BuildLocked(*panel, *island);
    island->build = MenuKit::RefTo(BuildButton(*panel, building.type));
    BuildUpgrade(*panel, *island);
}

// A tutorial card: title, a line or two, and a next button when the card asks for one.
engine::Button* Card(GameObject& parent, Vec2 anchor, Vec2 position, const std::string& title, const std::string& text,
                     const char* next, Vec2 pivot = CENTRE) {
    const Vec2 size{900, next ? 380.0f : 250.0f};
    auto card = UiKit::Node(parent, "Card");
    card->GetComponent<engine::RectTransform>()->Place(anchor, position, size, pivot);
    MenuKit::Decor(*card, Palette::PANEL, 40);
    UiKit::MakeText(*card, "Title", title, TOP, {0, -56}, {840, 70}, 54, Palette::GOLD, true);
    UiKit::MakeText(*card, "Text", text, TOP, {0, -150}, {840, 110}, 38, Palette::TEXT);
    if (!next) return nullptr;
    return &MenuKit::Button(*card, "Next", next, BOTTOM, {0, 85}, {360, MenuKit::TAP}, Palette::GREEN, 52);
}

// One full-screen tutorial panel with the phone column and the screen-wide row in it.
struct TutorialPanel {
    std::shared_ptr<GameObject> root, column, row;
};
TutorialPanel NewPanel(GameObject& group, int index, bool blocking) {
    auto panel = MenuKit::Overlay(group, "Tutorial" + std::to_string(index), blocking);
    auto safe = MenuKit::SafeArea(*panel);
    auto row = UiKit::Fill(*safe, "Row");
    return {panel, MenuKit::Column(*safe), row};
}

void AddNext(game::UIBase& base, engine::Button* next) {
    if (next) base.nextTutor.push_back(MenuKit::RefTo(*next));
}

void BuildTutorial(GameObject& root, game::UIBase& base) {
    auto group = UiKit::Fill(root, "Tutorial");
    const float panelsTop = BaseTemplate::PANEL_BOTTOM + BaseTemplate::PANEL_SIZE.y;
    const float cardBottom = -(TopPanelTemplate::BAR_HEIGHT + BaseTemplate::CARD_GAP + BaseTemplate::CARD_SIZE.y);
    // Cards above the panels stay below the plots on the island.
    const float overPanels = panelsTop + 250;

    // 0: what the buildings do, over their panels.
    TutorialPanel intro = NewPanel(*group, 0, true);
    FramePanels(*intro.row);
    Pointer(*intro.column, BOTTOM, {0, panelsTop + 34}, 40, 1);
    AddNext(base, Card(*intro.column, BOTTOM, {0, overPanels}, "YOUR BASE",
                       "Each building earns money over time,\neven while the game is closed.", "NEXT"));

    // 1: the free armory. No blocker: the build button below must take the tap.
    TutorialPanel build = NewPanel(*group, 1, false);
    FrameAround(*build.row, {PANEL_X[2], 0}, {0, BaseTemplate::PANEL_BOTTOM + ACTION_Y}, ACTION_SIZE);
    Pointer(*build.row, {PANEL_X[2], 0}, {0, panelsTop + 34}, 120, 1);
    // Hung from the armory's side, so the pointer meets it on a phone and in a wide window alike.
    Card(*build.row, {PANEL_X[2], 0}, {150, panelsTop + 155}, "BUILD THE ARMORY",
         "Your first armory is free: tap BUILD.", nullptr, {1, 0});

    // 2: claiming, below the claim buttons.
    TutorialPanel claim = NewPanel(*group, 2, true);
    const float claimY = cardBottom + CLAIM_ROW_Y;
    FrameAround(*claim.column, TOP, {0, claimY}, CLAIM_ROW);
    Pointer(*claim.column, TOP, {0, claimY - CLAIM_ROW.y / 2 - 34}, 110, -1);
    AddNext(base, Card(*claim.column, TOP, {0, claimY - CLAIM_ROW.y / 2 - 340}, "COLLECT YOUR EARNINGS",
                       "They pile up to the cap. Claim them here,\nor tap x2 to get twice as much.", "NEXT"));

    // 3: upgrades, over the panels again.
    TutorialPanel grow = NewPanel(*group, 3, true);
    FramePanels(*grow.row);
    Pointer(*grow.column, BOTTOM, {0, panelsTop + 34}, 40, 1);
    AddNext(base, Card(*grow.column, BOTTOM, {0, overPanels}, "GROW YOUR BASE",
                       "Upgrades raise the income and the cap,\nup to level 10.", "GOT IT"));

    for (auto* panel : {&intro, &build, &claim, &grow}) {
        base.tutorials.push_back(MenuKit::RefTo(panel->root));
        panel->root->SetActive(panel == &intro);
    }
    group->SetActive(false);  // the base screen shows it while the tutorial is on
}
}  // namespace

std::shared_ptr<GameObject> BaseTemplate::Build() {
    auto root = UiKit::ScreenRoot("Base");
    auto base = root->AddComponent<game::UIBase>();
    auto safe = MenuKit::SafeArea(*root);
    BuildEarnings(*MenuKit::Column(*safe), *base);
    auto row = UiKit::Fill(*safe, "Buildings");
    for (size_t i = 0; i < BUILDINGS.size(); i++) BuildPanel(*row, BUILDINGS[i], i);
    BuildTutorial(*root, *base);  // later siblings draw on top
    return root;
}

}  // namespace content
