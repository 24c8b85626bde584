/*
 * Lays out the reward screen from back to front and stores the parts that change later in the
 * RewardScreen passed in. Build puts the dim layer in the safe area, then a column with the card,
 * the banner and the coins, and later children cover earlier ones. The card holds the dial and the
 * two claim buttons. The dial takes its colours from RewardScreen::FactorForAngle, so the band
 * shows the same factors that function gives for an angle.
 */
#include "content/ui/RewardTemplate.h"

#include <cmath>

#include "content/ui/DialNeedleView.h"
#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "engine/animation/Animator.h"
#include "game/ui/UIWin.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr float BAR = TopPanelTemplate::BAR_HEIGHT;
constexpr Vec2 CARD_SIZE{940, 1200};
constexpr int NEEDLE_DOTS = 10;
// The tenth dot is centred at 260 with a radius of 10.25, so the needle as built ends at 270.25,
// just short of the band, whose 46-unit dots begin 277 from the hub.
constexpr float NEEDLE_SPACING = 26;
// Outside the coloured band, beyond the needle's reach, so the needle never hides a factor.
constexpr float LABEL_RADIUS = 372;
// The money pill of the top panel: left part of the bar, where its coin icon sits.
constexpr Vec2 COIN_TARGET{300, -BAR / 2};

// Works on buttons that have a child named "Text" with a Label. The label still belongs to the
// button.
engine::Label& Caption(engine::Button& button) {
    return *button.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>();
}

// The dim layer keeps the top bar clear, so the counter the coins fly to stays bright.
void BuildDim(GameObject& safeArea, engine::Color color) {
    auto dim = UiKit::Node(safeArea, "Dim");
    auto* rect = dim->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // The top edge stops one bar height below the top of the safe area, while the other sides
    // reach its edges.
    rect->SetOffsets({0, 0}, {0, -BAR});
    UiKit::AddImage(*dim, color);  // takes the taps meant for the round behind
    dim->GetTransform().SetSiblingIndex(0);
}

void BuildBands(GameObject& hub) {
    // Dots between the exact boundary angles, so each shows the colour of its band.
    for (float z = -90 + RewardTemplate::BAND_STEP / 2; z < 90; z += RewardTemplate::BAND_STEP) {
        // Angles run from -88.75 to 88.75, which makes 72 dots. At radius 300 a step of 2.5
        // degrees is about 13 units, so dots 46 wide overlap into a solid band.
        auto dot = UiKit::Box(hub, "Band", CENTRE, DialNeedleView::PointAt(z, RewardTemplate::DIAL_RADIUS), {46, 46});
        MenuKit::Decor(*dot, RewardTemplate::FactorColor(game::RewardScreen::FactorForAngle(z)), 23);
    }
    // Each label at the middle of its band.
    const std::pair<float, const char*> labels[] = {
        {77.5f, "x3"}, {41.5f, "x2"}, {0, "x4"}, {-40.5f, "x2"}, {-76.5f, "x3"}};
    for (auto& [z, text] : labels) {
        // Only the colour is looked up. The angles and the "x" texts above are written by hand, so
        // a change to the bands in FactorForAngle needs the same change there.
        const int factor = game::RewardScreen::FactorForAngle(z);
        UiKit::MakeText(hub, text, text, CENTRE, DialNeedleView::PointAt(z, LABEL_RADIUS), {120, 64}, 50,
                        RewardTemplate::FactorColor(factor), true);
    }
}

void BuildNeedle(GameObject& dial, GameObject& hub, game::RewardScreen& screen) {
    auto needle = UiKit::Node(hub, "Needle");  // the turning transform; the dots show it
    // The dots are children of the hub, not of the needle, so turning the needle does not carry
    // them along. The view therefore holds the needle, the dots and their spacing.
    auto view = dial.AddComponent<DialNeedleView>();
    view->needle = MenuKit::RefTo(needle);
    view->spacing = NEEDLE_SPACING;
    for (int i = 0; i < NEEDLE_DOTS; i++) {
        // Dots shrink from 34 at the hub to 20.5 at the tip, and the last one is red.
        const float size = 34 - 1.5f * static_cast<float>(i);
        auto dot =
            UiKit::Box(hub, "NeedleDot" + std::to_string(i), CENTRE, {0, NEEDLE_SPACING * (i + 1)}, {size, size});
        MenuKit::Decor(*dot, i == NEEDLE_DOTS - 1 ? Palette::RED : Palette::TEXT, size / 2);
        view->dots.push_back(engine::Ref<engine::RectTransform>(dot->GetComponent<engine::RectTransform>()));
    }
    // Added after the dots so that it covers the needle's inner end: the first dot spans 9 to 43
    // units from the hub and the cap reaches 38.
    auto cap = UiKit::Box(hub, "Cap", CENTRE, {0, 0}, {76, 76});
    MenuKit::Decor(*cap, Palette::NIGHT, 38);
    auto capRing = UiKit::Box(*cap, "Ring", CENTRE, {0, 0}, {44, 44});
    MenuKit::Decor(*capRing, Palette::GOLD, 22);
    screen.needle = MenuKit::RefTo(needle);
}

void BuildDial(GameObject& card, game::RewardScreen& screen) {
    auto dial = UiKit::Box(card, "Dial", TOP, {0, -510}, {760, 420});
    // The hub draws nothing. It is the pivot, and the bands, labels and needle dots are all placed
    // from its centre.
    auto hub = UiKit::Box(*dial, "Hub", BOTTOM, {0, 70}, {10, 10});
    BuildBands(*hub);
    BuildNeedle(*dial, *hub, screen);
}

void BuildButtons(GameObject& card, game::RewardScreen& screen) {
    auto& multiply =
        MenuKit::Button(card, "WatchAds", "Claim 0 <sprite=19>", BOTTOM, {0, 330}, {780, 170}, Palette::ORANGE, 60);
    screen.watchAds = MenuKit::RefTo(multiply);
    // The screen gets the label as well as the button, so the amount can be rewritten; "Claim 0"
    // is only the starting text.
    screen.rewardMultiplier = MenuKit::RefTo(Caption(multiply));

    auto& cont = MenuKit::Button(card, "Continue", "Claim 0 <sprite=19>", BOTTOM, {0, 140}, {600, MenuKit::TAP},
                                 Palette::PANEL_LIGHT, 48);
    screen.cont = MenuKit::RefTo(cont);
    screen.reward = MenuKit::RefTo(Caption(cont));
}

GameObject& BuildCard(GameObject& column, game::RewardScreen& screen, const RewardLook& look) {
    auto card = UiKit::Box(column, "Card", CENTRE, {0, -60}, CARD_SIZE);
    UiKit::AddImage(*card, look.card, 48);
    UiKit::MakeText(*card, "Headline", look.headline, TOP, {0, -120}, {860, 80}, 56, Palette::GOLD, true);
    if (!look.hint.empty())
        UiKit::MakeText(*card, "Hint", look.hint, TOP, {0, -200}, {860, 60}, 38, Palette::TEXT_MUTED);
    BuildDial(*card, screen);
    BuildButtons(*card, screen);
    // The reference stays good after the local pointer goes, because the column keeps its child
    // alive.
    return *card;
}

void BuildBanner(GameObject& column, const RewardLook& look) {
    // Hangs from the top of the column while the card hangs from its middle, so how far they
    // overlap depends on the screen's height.
    auto banner = UiKit::Box(column, "Banner", TOP, {0, -BAR - 170}, {1000, 210});
    UiKit::AddImage(*banner, look.banner, 40).raycastTarget = false;
    auto lip = UiKit::Box(*banner, "Lip", BOTTOM, {0, 14}, {1000, 28});
    MenuKit::Decor(*lip, MenuKit::Darker(look.banner, 0.7f), 14);
    auto text = UiKit::Fill(*banner, "Title");
    UiKit::AddLabel(*text, look.title, 92, Palette::TEXT, true);
}

void BuildCoins(GameObject& column, game::RewardScreen& screen) {
    // Has no image: it only marks the point.
    auto target = UiKit::Box(column, "CoinTarget", {0, 1}, COIN_TARGET, {80, 80});
    screen.coinObj = MenuKit::RefTo(target);
    for (int i = 0; i < game::RewardScreen::COIN_COUNT; i++) {
        auto coin = UiKit::Box(column, "Coin" + std::to_string(i), CENTRE, {0, 0}, {100, 100});
        MenuKit::Decor(*coin, Palette::GOLD).sprite = "Icons/Coin";
        // The coins wait hidden, stacked at the column's centre.
        coin->SetActive(false);
        screen.getCoin.push_back(engine::Ref<engine::RectTransform>(coin->GetComponent<engine::RectTransform>()));
    }
}
}  // namespace

engine::Color RewardTemplate::FactorColor(int factor) {
    switch (factor) {
        case 2: return Palette::BLUE;
        case 3: return Palette::GREEN;
        // Gold serves 4 and also any factor without a case of its own.
        default: return Palette::GOLD;
    }
}

GameObject& RewardTemplate::Build(GameObject& root, game::RewardScreen& screen, const RewardLook& look) {
    root.AddComponent<engine::Animator>();
    // SafeColumn would do both steps at once, but the dim layer needs the safe area itself, to
    // reach past the column's sides.
    auto safeArea = MenuKit::SafeArea(root);
    BuildDim(*safeArea, look.dim);
    auto column = MenuKit::Column(*safeArea);
    GameObject& card = BuildCard(*column, screen, look);
    BuildBanner(*column, look);   // over the card's top edge
    BuildCoins(*column, screen);  // last: the coins fly over everything
    return card;
}

}  // namespace content
