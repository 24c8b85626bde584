/*
 * Builds the two end-of-level screens through one shared helper, which puts a UIWin on a fresh
 * screen root and hands both to RewardTemplate together with the texts and colours that set a win
 * apart from a loss.
 */
#include "content/ui/WinTemplate.h"

#include "content/ui/RewardTemplate.h"
#include "game/ui/UIWin.h"

namespace content {
namespace {
constexpr engine::Color LOSE_CARD{0.27f, 0.09f, 0.1f, 0.97f};
constexpr engine::Color LOSE_DIM{0.18f, 0, 0.02f, 0.72f};
constexpr engine::Color LOSE_BANNER{0.72f, 0.16f, 0.16f, 1};

std::shared_ptr<engine::GameObject> Build(const char* name, bool isWin, const RewardLook& look) {
    auto root = UiKit::ScreenRoot(name);
    auto screen = root->AddComponent<game::UIWin>();
    // Set before the reward layout is built, so the screen passed on already carries its outcome.
    screen->isWin = isWin;
    RewardTemplate::Build(*root, *screen, look);
    return root;
}
}  // namespace

std::shared_ptr<engine::GameObject> WinTemplate::BuildWin() {
    return Build("Win", true,
                 {"LEVEL COMPLETE", "YOUR REWARD", "Stop the dial to multiply it, paid at once", Palette::ORANGE,
                  Palette::PANEL, Palette::DIM});
}

std::shared_ptr<engine::GameObject> WinTemplate::BuildLose() {
    return Build(
        "Lose", false,
        {"BASE OVERRUN", "SALVAGE", "Take what is left, or multiply it by the dial", LOSE_BANNER, LOSE_CARD, LOSE_DIM});
}

}  // namespace content
