#include "content/ui/ResultTemplate.h"

#include "content/ui/MenuKit.h"
#include "content/ui/RewardTemplate.h"
#include "game/ui/UIResult.h"

namespace content {
namespace {
constexpr engine::Color HORDE_BANNER{0.55f, 0.13f, 0.3f, 1};
constexpr engine::Color HORDE_CARD{0.19f, 0.1f, 0.2f, 0.97f};
constexpr engine::Color HORDE_DIM{0.08f, 0.02f, 0.08f, 0.7f};
}  // namespace

std::shared_ptr<engine::GameObject> ResultTemplate::Build() {
    auto root = UiKit::ScreenRoot("Result");
    auto screen = root->AddComponent<game::UIResult>();
    // The kills take the place of the hint line.
    engine::GameObject& card =
        RewardTemplate::Build(*root, *screen, {"HORDE OVER", "ZOMBIES DOWN", "", HORDE_BANNER, HORDE_CARD, HORDE_DIM});
    screen->kills = MenuKit::RefTo(
        UiKit::MakeText(card, "Kills", "0 kills", {0.5f, 1}, {-110, -198}, {560, 90}, 84, Palette::TEXT, true));
    // Beside the kills: below them the dial's "x4" takes the room.
    screen->best = MenuKit::RefTo(
        UiKit::MakeText(card, "Best", "BEST 0", {0.5f, 1}, {300, -203}, {240, 50}, 38, Palette::TEXT_MUTED, true));
    return root;
}

}  // namespace content
