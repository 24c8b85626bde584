/*
 * Assembles the shop screen as a tree of UI nodes and returns its root. The vertical layout is a
 * chain of compile-time offsets, each derived from an earlier one, so changing the bar height or
 * the daily card's size moves what follows. Build adds the shop component to the root first, and
 * the daily card builder then fills its references to the claim button, price label, badge and
 * countdown. The packs are display only and register nothing with the component.
 */
#include "content/ui/ShopTemplate.h"

#include <array>
#include <string>

#include "content/ui/MenuKit.h"
#include "content/ui/TopPanelTemplate.h"
#include "game/core/SuffixFormat.h"
#include "game/ui/UIShop.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr const char* COIN = "<sprite=19> ";

constexpr float BELOW_BAR = TopPanelTemplate::BAR_HEIGHT;
// Offsets from TOP grow more negative going down. With a bar of 170 the title's centre lands at
// -250.
constexpr float TITLE_Y = -(BELOW_BAR + 80);
constexpr Vec2 DAILY_SIZE{960, 660};
// Half the card's height is included because Box places a node by its centre: 170 + 170 + 330
// gives a centre of -670 and a top edge of -340.
constexpr float DAILY_Y = -(BELOW_BAR + 170 + DAILY_SIZE.y / 2);
constexpr Vec2 PACK_SIZE{300, 420};
constexpr float PACKS_TITLE_Y = DAILY_Y - DAILY_SIZE.y / 2 - 90;
// The daily card ends at -1000 and the packs title sits at -1090, so the pack centre is -1090 - 80
// - 210 = -1380.
constexpr float PACK_Y = PACKS_TITLE_Y - 80 - PACK_SIZE.y / 2;
constexpr Vec2 REWARD_SIZE{540, 160};
constexpr float REWARD_Y = 200;  // from the card's bottom
// Also from the card's bottom. The strip is 64 tall and spans 30 to 94, clear of the reward button
// that starts at 120.
constexpr float COUNTDOWN_Y = 62;
// Measured centre to centre: packs 300 wide leave gaps of 30, and three of them span 960, the
// width of the daily card.
constexpr float PACK_SPACING = 330;

struct Pack {
    const char* name;
    int coins;
};
constexpr std::array<Pack, ShopTemplate::PACK_COUNT> PACKS = {Pack{"POUCH", 50000}, Pack{"CHEST", 150000},
                                                              Pack{"VAULT", 500000}};

void Backdrop(GameObject& root) {
    UiKit::AddImage(root, Palette::NIGHT);  // covers the menu and takes its taps
    // Two soft bands behind the cards, so the page is not flat.
    for (float y : {0.72f, 0.32f}) {
        auto band = UiKit::Node(root, "Band");
        auto* rect = band->GetComponent<engine::RectTransform>();
        // Anchors are fractions of the root's height and the offsets are zero, so the bands scale
        // with the screen: 0.72 covers 0.64 to 0.80.
        rect->anchorMin = {0, y - 0.08f};
        rect->anchorMax = {1, y + 0.08f};
        rect->SetOffsets({0, 0}, {0, 0});
        MenuKit::Decor(*band, {1, 1, 1, 0.03f});
    }
}

void BuildDaily(GameObject& column, game::UIShop& shop) {
    auto card = UiKit::Box(column, "Daily", TOP, {0, DAILY_Y}, DAILY_SIZE);
    MenuKit::Decor(*card, Palette::PANEL, 48);
    auto ribbon = UiKit::Box(*card, "Ribbon", TOP, {0, -62}, {560, 96});
    MenuKit::Decor(*ribbon, Palette::GOLD, 48);
    auto ribbonText = UiKit::Fill(*ribbon, "Text");
    UiKit::AddLabel(*ribbonText, "DAILY REWARD", 54, Palette::NIGHT, true);
    UiKit::MakeText(*card, "Amount", COIN + game::SuffixFormat::FormatWithSuffix(game::UIShop::DAILY_REWARD), TOP,
                    {0, -215}, {800, 130}, 120, Palette::GOLD, true);
    UiKit::MakeText(*card, "Every", "FREE EVERY 24 HOURS", TOP, {0, -320}, {800, 60}, 40, Palette::TEXT_MUTED, true);

    auto& reward = MenuKit::Button(*card, "Reward", "FREE", BOTTOM, {0, REWARD_Y}, REWARD_SIZE, Palette::GREEN, 72);
    // The price label is the button's own caption, found by the child name "Text". The result is
    // dereferenced at once, so that child must exist and carry a Label.
    shop.price = MenuKit::RefTo(*reward.Owner().GetTransform().Find("Text")->GetComponent<engine::Label>());
    shop.notifLogin = MenuKit::RefTo(MenuKit::Badge(reward.Owner(), "Notif"));
    shop.buyCurrencies.push_back(MenuKit::RefTo(reward));

    auto countdown = UiKit::Box(*card, "Countdown", BOTTOM, {0, COUNTDOWN_Y}, {760, 64});
    // Dims the reward button while the countdown runs; taps still reach the button.
    auto veil = UiKit::Box(*countdown, "Veil", {0.5f, 0.5f}, {0, REWARD_Y - COUNTDOWN_Y}, REWARD_SIZE);
    MenuKit::Decor(*veil, {Palette::NIGHT.r, Palette::NIGHT.g, Palette::NIGHT.b, 0.6f}, 28);
    UiKit::MakeText(*countdown, "Caption", "NEXT REWARD IN", {0.5f, 0.5f}, {-120, 0}, {460, 64}, 40,
                    Palette::TEXT_MUTED, true)
        .alignment = engine::TEXT_ALIGN::RIGHT;
    // The caption is right-aligned with its edge at 110 and this label is left-aligned from 120,
    // so the two read as one line whatever the digits' width.
    auto& next = UiKit::MakeText(*countdown, "NextReward", "24:00:00", {0.5f, 0.5f}, {240, 0}, {240, 64}, 48,
                                 Palette::GOLD, true);
    next.alignment = engine::TEXT_ALIGN::LEFT;
    shop.nextReward = MenuKit::RefTo(next);
    // Hides the veil too, since it is a child of the countdown: one switch on this node shows or
    // hides both.
    countdown->SetActive(false);
}

void BuildPack(GameObject& column, const Pack& pack, int index) {
    // Index 1 is the middle pack, so indices 0, 1 and 2 give -330, 0 and 330. Another PACK_COUNT
    // needs a different centre here.
    const float x = PACK_SPACING * static_cast<float>(index - 1);
    auto card = UiKit::Box(column, std::string("Pack") + pack.name, TOP, {x, PACK_Y}, PACK_SIZE);
    MenuKit::Decor(*card, Palette::PANEL, 36);
    UiKit::MakeText(*card, "Name", pack.name, TOP, {0, -50}, {280, 60}, 42, Palette::TEXT_MUTED, true);
    auto coin = UiKit::Box(*card, "Coin", TOP, {0, -150}, {110, 110});
    MenuKit::Decor(*coin, Palette::GOLD).sprite = "Icons/Coin";
    UiKit::MakeText(*card, "Amount", game::SuffixFormat::FormatWithSuffix(pack.coins), TOP, {0, -250}, {280, 80}, 64,
                    Palette::GOLD, true);
    // Not on sale yet: a plain caption, not a button that does nothing.
    UiKit::MakeText(*card, "Soon", "COMING SOON", BOTTOM, {0, 66}, {280, 60}, 34, Palette::TEXT_MUTED, true);
}

void BuildPacks(GameObject& column) {
    UiKit::MakeText(column, "PacksTitle", "COIN PACKS", TOP, {0, PACKS_TITLE_Y}, {800, 80}, 56, Palette::TEXT, true);
    for (int i = 0; i < ShopTemplate::PACK_COUNT; i++) BuildPack(column, PACKS[i], i);
}
}  // namespace

std::shared_ptr<GameObject> ShopTemplate::Build() {
    auto root = UiKit::ScreenRoot("Shop");
    Backdrop(*root);
    auto shop = root->AddComponent<game::UIShop>();
    auto column = MenuKit::SafeColumn(*root);
    UiKit::MakeText(*column, "Title", "SHOP", TOP, {0, TITLE_Y}, {600, 120}, 96, Palette::GOLD, true);
    shop->close = MenuKit::RefTo(MenuKit::Button(*column, "Close", "X", {1, 1}, {-100, TITLE_Y},
                                                 {MenuKit::TAP, MenuKit::TAP}, Palette::RED, 64));
    BuildDaily(*column, *shop);
    BuildPacks(*column);
    return root;
}

}  // namespace content
