/*
 * Builds the recruit screen and fills in the UIBuyTroop component that runs it. The column holds a
 * grid of troop cards over locked slots, a details panel with three rating bars, and the buy and
 * close buttons with the price. The builders store references to their controls in the component,
 * while FillRecords adds the texts, ratings and sprites it shows. Cards, slots and records are
 * parallel lists indexed by one id that encodes type and tier, so they must be filled in the same
 * order.
 */
#include "content/ui/BuyTroopTemplate.h"

#include <array>
#include <string>

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "content/units/TroopCatalogue.h"
#include "content/units/TroopLook.h"
#include "game/board/TroopType.h"
#include "game/ui/UIBuyTroop.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;
using game::UIBuyTroop;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 TOP_LEFT{0, 1};
constexpr float BELOW_PANEL = TopPanelTemplate::BAR_HEIGHT;

constexpr Vec2 GRID_SIZE{1040, 880};
// The 130 leaves room for the title, which is centred 66 below the top panel and 96 high, so it
// ends at 114.
constexpr float GRID_TOP = BELOW_PANEL + 130;
constexpr Vec2 CARD_SIZE{156, 162};
// Leaves gaps of 12 across and 10 down. Six columns take 5 * 168 + 156 = 996 and five rows 4 * 172
// + 162 = 850, just inside the strip of 1000 by 860 that BuildGrid makes.
constexpr Vec2 CARD_PITCH{168, 172};
constexpr float BAND_HEIGHT = 36;

// Positions here are centres measured from the bottom of the column: the panel spans 350 to 730,
// clear of the price line, which ends at 329.
constexpr Vec2 DETAILS_AT{0, 540};
constexpr Vec2 DETAILS_SIZE{1040, 380};
// Shifted right to make room for the close button: this one spans -140 to 460 across, and close
// spans -490 to -190.
constexpr Vec2 BUY_AT{160, 160};
constexpr Vec2 BUY_SIZE{600, 170};

constexpr engine::Color CARD_NORMAL = Palette::PANEL_LIGHT;
constexpr engine::Color CARD_SELECTED{0.13f, 0.55f, 0.62f, 1};
constexpr engine::Color LOCKED_SLOT{0.22f, 0.28f, 0.35f, 0.35f};
// One band colour per troop type, so a column reads as one kind of troop.
constexpr std::array<engine::Color, UIBuyTroop::TYPE_COUNT> TYPE_COLORS = {{
    {0.27f, 0.62f, 0.36f, 1},
    {0.86f, 0.45f, 0.16f, 1},
    {0.23f, 0.53f, 0.86f, 1},
    {0.72f, 0.25f, 0.22f, 1},
    {0.55f, 0.45f, 0.8f, 1},
    {0.9f, 0.3f, 0.1f, 1},
}};
// The picture of the chosen card is the new-troop popup's model rig, seen by its camera.
constexpr const char* TROOP_PICTURE = "camera:PreviewCamera";
// Normal first, selected second; selectTroopTint in FillRecords follows the same order.
constexpr const char* CARD_SPRITES[] = {"Cards/Normal", "Cards/Selected"};

// Changes plain a to z and leaves other bytes alone, so multi-byte UTF-8 characters come through
// intact.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// Centre of the card for `type` and tier `row`, from the centre of the strip.
Vec2 CardAt(int type, int row) {
    // 2.5 and 2.0 are the middles of columns 0 to 5 and rows 0 to 4. Type 0 in row 0 lands at
    // (-420, 344), the top left; another column or row count needs new middles.
    return {(static_cast<float>(type) - 2.5f) * CARD_PITCH.x, (2.0f - static_cast<float>(row)) * CARD_PITCH.y};
}

// The slot under a card: while the card is hidden a tap on it says how the card opens.
void LockedSlot(GameObject& strip, UIBuyTroop& screen, int id) {
    auto slot = UiKit::Box(strip, "Locked" + std::to_string(id), CENTRE, CardAt(id % 6, id / 6), CARD_SIZE);
    auto& background = UiKit::AddImage(*slot, LOCKED_SLOT, 22);
    auto button = slot->AddComponent<engine::Button>();
    // The cast makes the reference one to the base Graphic type that targetGraphic is given here.
    button->targetGraphic = MenuKit::RefTo(static_cast<engine::Graphic&>(background));
    // Pushed in id order, so the position in lockedCard is the card id.
    screen.lockedCard.push_back(MenuKit::RefTo(*button));
    auto icon = UiKit::Box(*slot, "Lock", CENTRE, {0, 0}, {56, 56});
    MenuKit::Decor(*icon, Palette::TEXT_MUTED).sprite = "lock";
}

// The tier as a chip in the colour of the disc the troop stands on: on the board
// stars count merges, so a tier never shows as stars here.
void TierChip(GameObject& card, int tier) {
    auto chip = UiKit::Box(card, "Tier", {0.5f, 0}, {0, 22}, {92, 28});
    // Takes the tier counted from 1, as TroopCatalogue does, not the row counted from 0.
    MenuKit::Decor(*chip, TroopLook::TierColor(tier), 14);
    auto text = UiKit::Fill(*chip, "Text");
    UiKit::AddLabel(*text, "TIER " + std::to_string(tier), 19, Palette::NIGHT, true);
}

void Card(GameObject& strip, UIBuyTroop& screen, int id) {
    // Ids run through the types of one tier before the next tier starts. With six types, id 8 is
    // type 2, tier 2, and sits in row 1.
    const int type = id % UIBuyTroop::TYPE_COUNT, tier = id / UIBuyTroop::TYPE_COUNT + 1;
    auto node = UiKit::Box(strip, "Card" + std::to_string(id), CENTRE, CardAt(type, tier - 1), CARD_SIZE);
    auto& background = UiKit::AddImage(*node, CARD_NORMAL, 22);
    background.sprite = CARD_SPRITES[0];
    auto button = node->AddComponent<engine::Button>();
    button->targetGraphic = MenuKit::RefTo(static_cast<engine::Graphic&>(background));
    auto band = UiKit::Box(*node, "Band", TOP, {0, -BAND_HEIGHT / 2 - 6}, {CARD_SIZE.x - 12, BAND_HEIGHT});
    MenuKit::Decor(*band, TYPE_COLORS[static_cast<size_t>(type)], 14);
    auto bandText = UiKit::Fill(*band, "Text");
    UiKit::AddLabel(*bandText, Upper(game::TroopName(type)), 20, Palette::TEXT, true);
    UiKit::MakeText(*node, "Name", TroopCatalogue::Entry(type, tier).name, CENTRE, {0, 4}, {CARD_SIZE.x - 10, 68}, 24,
                    Palette::TEXT, true);
    TierChip(*node, tier);
    // These two lists grow together, one entry per card, so one id finds both the button and the
    // background to restyle.
    screen.selectTroop.push_back(MenuKit::RefTo(*button));
    screen.selectTroopImg.push_back(MenuKit::RefTo(background));
    // Starts hidden, leaving the locked slot beneath in view until the card is opened.
    node->SetActive(false);
}

void BuildGrid(GameObject& column, UIBuyTroop& screen) {
    auto grid = UiKit::Box(column, "Grid", TOP, {0, -GRID_TOP - GRID_SIZE.y / 2}, GRID_SIZE);
    MenuKit::Decor(*grid, Palette::PANEL, 36);
    // The cards hang from the strip's centre: its width follows the open cards
    // around that centre, so the grid itself never moves.
    auto strip = UiKit::Box(*grid, "UnitContent", CENTRE, {0, 0}, {GRID_SIZE.x - 40, GRID_SIZE.y - 20});
    screen.unitContent = MenuKit::RefTo(*strip->GetComponent<engine::RectTransform>());
    // Two passes, not one: later siblings draw on top, so the cards must come after the slots to
    // cover them.
    for (int id = 0; id < UIBuyTroop::CARD_COUNT; id++) LockedSlot(*strip, screen, id);
    for (int id = 0; id < UIBuyTroop::CARD_COUNT; id++) Card(*strip, screen, id);
}

// Lays out a caption and a bar at height `y`, measured down from the panel's top as a negative
// number, and returns the fill image, not the bar, so the caller can keep it for setting the
// rating.
engine::Image& RatingBar(GameObject& panel, const std::string& name, const std::string& caption, float y,
                         engine::Color color) {
    auto& label =
        UiKit::MakeText(panel, name + "Label", caption, TOP_LEFT, {440, y}, {210, 50}, 34, Palette::TEXT_MUTED, true);
    label.alignment = engine::TEXT_ALIGN::LEFT;
    // Spans 555 to 1015 across, starting 10 past the caption's right edge and ending inside the
    // 1040 wide panel.
    auto bar = UiKit::Box(panel, name, TOP_LEFT, {785, y}, {460, 34});
    MenuKit::Decor(*bar, Palette::NIGHT, 17);
    auto fill = UiKit::Fill(*bar, "Fill");
    auto& image = MenuKit::Decor(*fill, color, 17);
    // Filled mode shows the part of the image given by fillAmount; it starts empty until a troop's
    // rating is set.
    image.filled = true;
    image.fillMethod = engine::FILL_METHOD::HORIZONTAL;
    image.fillAmount = 0;
    return image;
}

// The picture takes the left 320 of the panel and the texts start at 360. Name and description are
// created blank because they depend on the chosen card.
void BuildDetails(GameObject& column, UIBuyTroop& screen) {
    auto panel = UiKit::Box(column, "Details", BOTTOM, DETAILS_AT, DETAILS_SIZE);
    MenuKit::Decor(*panel, Palette::PANEL, 36);
    auto picture = UiKit::Box(*panel, "TroopImg", {0, 0.5f}, {170, 0}, {300, 340});
    screen.troopImg = MenuKit::RefTo(MenuKit::Decor(*picture, Palette::NIGHT, 28));
    screen.troopImg->sprite = TROOP_PICTURE;
    auto& name = UiKit::MakeText(*panel, "Name", "", TOP_LEFT, {690, -52}, {660, 70}, 50, Palette::TEXT, true);
    name.alignment = engine::TEXT_ALIGN::LEFT;
    auto& description =
        UiKit::MakeText(*panel, "Description", "", TOP_LEFT, {690, -128}, {660, 84}, 34, Palette::TEXT_MUTED);
    description.alignment = engine::TEXT_ALIGN::LEFT;
    screen.name = MenuKit::RefTo(name);
    screen.description = MenuKit::RefTo(description);
    // The bars step down by 54; the last caption ends 351 below the top of a panel 380 high, so a
    // fourth bar would not fit.
    screen.dmgFill = MenuKit::RefTo(RatingBar(*panel, "Damage", "DAMAGE", -218, Palette::RED));
    screen.rangeFill = MenuKit::RefTo(RatingBar(*panel, "Range", "RANGE", -272, Palette::BLUE));
    screen.rateFill = MenuKit::RefTo(RatingBar(*panel, "Rate", "FIRE RATE", -326, Palette::GOLD));
}

void BuildBuy(GameObject& column, UIBuyTroop& screen) {
    // Centred 52 above the button's top edge, at 297 from the bottom; it moves along when the
    // button is moved or resized.
    screen.price =
        MenuKit::RefTo(UiKit::MakeText(column, "Price", "recruit: <sprite=19>400", BOTTOM,
                                       {BUY_AT.x, BUY_AT.y + BUY_SIZE.y / 2 + 52}, {600, 64}, 44, Palette::GOLD, true));
    screen.buyTroop =
        MenuKit::RefTo(MenuKit::Button(column, "BuyTroop", "RECRUIT", BOTTOM, BUY_AT, BUY_SIZE, Palette::GREEN, 64));
    // Over the button and taking its taps while buying is impossible.
    auto cover = UiKit::Box(column, "DisableRecruit", BOTTOM, BUY_AT, BUY_SIZE);
    // Made after the button with the same place and size, so it covers it exactly; the two must
    // keep sharing BUY_AT and BUY_SIZE.
    UiKit::AddImage(*cover, {0.16f, 0.19f, 0.23f, 0.94f}, 28);
    auto reason = UiKit::Fill(*cover, "Text");
    // Kept apart from the cover itself, so the wording can change with the reason while the cover
    // is shown or hidden as a whole.
    screen.disableReason = MenuKit::RefTo(UiKit::AddLabel(*reason, "", 48, Palette::TEXT_MUTED, true));
    cover->SetActive(false);
    screen.disableRecruit = MenuKit::RefTo(cover);
    screen.close = MenuKit::RefTo(
        MenuKit::Button(column, "Close", "CLOSE", BOTTOM, {-340, BUY_AT.y}, {300, BUY_SIZE.y}, Palette::RED, 54));
}

// Touches just the component's data and no nodes, so it can run at any point once the component
// exists.
void FillRecords(UIBuyTroop& screen) {
    for (int id = 0; id < UIBuyTroop::CARD_COUNT; id++) {
        // Undoes the id the way Card does: types count from 0 but tiers from 1, hence the + 1.
        // With six types, id 13 is type 1, tier 3.
        const TroopEntry& entry = TroopCatalogue::Entry(id % UIBuyTroop::TYPE_COUNT, id / UIBuyTroop::TYPE_COUNT + 1);
        // The ratings go in as damage, range, fire rate, the order in which the bars stand in the
        // details panel.
        screen.unitDescription.push_back({entry.name, entry.description, {entry.damage, entry.range, entry.fireRate}});
        // The same entry for each card, because the picture is a camera view and what differs is
        // the model in front of it.
        screen.troopSpr.push_back(TROOP_PICTURE);
    }
    screen.selectTroopSpr.assign(std::begin(CARD_SPRITES), std::end(CARD_SPRITES));
    // Index 0 is normal and 1 selected, matching selectTroopSpr; CARD_NORMAL is also the colour
    // Card starts with, so an untouched card already looks unselected.
    screen.selectTroopTint = {CARD_NORMAL, CARD_SELECTED};
}
}  // namespace

// The component is added before the parts are built because the builders write their references
// into it.
std::shared_ptr<GameObject> BuyTroopTemplate::Build() {
    auto root = UiKit::ScreenRoot("BuyTroop");
    auto screen = root->AddComponent<UIBuyTroop>();
    UiKit::AddImage(*root, Palette::NIGHT);  // the main menu stays below: nothing there shows or takes a tap
    auto column = MenuKit::SafeColumn(*root);
    UiKit::MakeText(*column, "Title", "RECRUIT", TOP, {0, -BELOW_PANEL - 66}, {700, 96}, 64, Palette::GOLD, true);
    BuildGrid(*column, *screen);
    BuildDetails(*column, *screen);
    BuildBuy(*column, *screen);
    FillRecords(*screen);
    return root;
}

}  // namespace content
