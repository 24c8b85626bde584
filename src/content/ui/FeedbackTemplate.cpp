/*
 * Builds the feedback layer's node tree and hands its parts to the FeedbackOverlay on the root.
 * Each helper makes one piece, adds that piece's component, fills in its references and returns an
 * engine::Ref, which Build stores in the overlay. The three banners hang under a shared column,
 * while the coins hang under the root itself. All four pieces start inactive, so showing one means
 * activating its node.
 */
#include "content/ui/FeedbackTemplate.h"

#include <string>

#include "content/ui/MenuKit.h"
#include "content/ui/UiKit.h"
#include "game/presentation/Banner.h"
#include "game/presentation/CoinFlight.h"
#include "game/presentation/FeedbackOverlay.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;

constexpr engine::Color STRIP{0.04f, 0.05f, 0.07f, 0.72f};
constexpr engine::Color NOTE_PANEL{0.08f, 0.1f, 0.13f, 0.92f};

engine::Label& Text(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                    engine::Color color) {
    return UiKit::MakeText(parent, name, "", anchor, position, size, fontSize, color, true);
}

// Shared shell of the three banners: panel, component, inactive node. The text is left to the
// callers, who reach the node again through Owner() and add their labels after it has been
// switched off.
engine::Ref<game::Banner> MakeBanner(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                                     engine::Color panel, float radius) {
    auto node = UiKit::Box(parent, name, anchor, position, size);
    auto banner = node->AddComponent<game::Banner>();
    banner->background = MenuKit::RefTo(MenuKit::Decor(*node, panel, radius));
    node->SetActive(false);
    return engine::Ref<game::Banner>(banner);
}

engine::Ref<game::Banner> Note(GameObject& column) {
    auto banner = MakeBanner(column, "Note", {0.5f, 0.5f}, {0, -180}, {860, 130}, NOTE_PANEL, 40);
    GameObject& node = banner.Lock()->Owner();
    banner.Lock()->text = MenuKit::RefTo(Text(node, "Text", {0.5f, 0.5f}, {0, 0}, {820, 110}, 50, Palette::GOLD));
    return banner;
}

// Anchored at 62% of the column's height, so it moves with the screen's proportions. Radius 0
// keeps the strip's corners square.
engine::Ref<game::Banner> WaveCleared(GameObject& column) {
    auto banner = MakeBanner(column, "WaveCleared", {0.5f, 0.62f}, {0, 0}, {1080, 260}, STRIP, 0);
    GameObject& node = banner.Lock()->Owner();
    banner.Lock()->text = MenuKit::RefTo(Text(node, "Text", {0.5f, 0.5f}, {0, 0}, {1040, 220}, 130, Palette::GOLD));
    return banner;
}

// The one banner with a caption. In its 210 units of height the title covers 17 to 107 from the
// top and the caption 110 to 190, so a larger box for either makes them overlap.
engine::Ref<game::Banner> Welcome(GameObject& column) {
    auto banner = MakeBanner(column, "Welcome", {0.5f, 1}, {0, -690}, {900, 210}, NOTE_PANEL, 44);
    game::Banner& b = *banner.Lock();
    b.text = MenuKit::RefTo(Text(b.Owner(), "Title", {0.5f, 1}, {0, -62}, {860, 90}, 66, Palette::GOLD));
    b.caption = MenuKit::RefTo(Text(b.Owner(), "Caption", {0.5f, 0}, {0, 60}, {860, 80}, 46, Palette::TEXT));
    return banner;
}

engine::Ref<game::CoinFlight> Coins(GameObject& root) {
    auto node = UiKit::Fill(root, "Coins");
    auto flight = node->AddComponent<game::CoinFlight>();
    // The coins all start stacked at the parent's bottom left corner; the layout gives them no
    // spread.
    for (int i = 0; i < FeedbackTemplate::COIN_COUNT; i++) {
        auto coin = UiKit::Box(*node, "Coin" + std::to_string(i), {0, 0}, {0, 0}, {100, 100});
        MenuKit::Decor(*coin, Palette::GOLD).sprite = "Icons/Coin";
        flight->coins.push_back(engine::Ref<engine::RectTransform>(coin->GetComponentShared<engine::RectTransform>()));
    }
    node->SetActive(false);
    return engine::Ref<game::CoinFlight>(flight);
}
}  // namespace

std::shared_ptr<GameObject> FeedbackTemplate::Build() {
    auto root = UiKit::ScreenRoot("Feedback");
    auto overlay = root->AddComponent<game::FeedbackOverlay>();
    auto column = MenuKit::Column(*root);
    overlay->waveCleared = WaveCleared(*column);
    overlay->welcome = Welcome(*column);
    overlay->note = Note(*column);
    // Built after the column, so the coins are the later sibling and draw over the banners.
    overlay->coins = Coins(*root);
    return root;
}

}  // namespace content
