/*
 * Ties each screen's name to the function that builds it and registers the pairs as prefabs with
 * the world's resources. Register hands over functions, not finished screens. Larger screens come
 * from their own template classes, while the loading, transition, tap-blocking, leave and
 * save-notice screens are built here. Those follow one pattern: make a root, add images and texts,
 * add the game component, then give it references to the parts it has to change.
 */
#include "content/ui/ScreenTemplates.h"

#include "content/ui/BaseTemplate.h"
#include "content/ui/BuyTroopTemplate.h"
#include "content/ui/FeedbackTemplate.h"
#include "content/ui/GameplayTemplate.h"
#include "content/ui/HordeMenuTemplate.h"
#include "content/ui/MainMenuTemplate.h"
#include "content/ui/NewTroopTemplate.h"
#include "content/ui/PauseTemplate.h"
#include "content/ui/ResultTemplate.h"
#include "content/ui/SettingsTemplate.h"
#include "content/ui/ShopTemplate.h"
#include "content/ui/TopPanelTemplate.h"
#include "content/ui/UiKit.h"
#include "content/ui/UpgradeTemplate.h"
#include "content/ui/WinTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "game/core/Const.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBuyTroop.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayHorde.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UINewTroop.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UITopPanel.h"
#include "game/ui/UITransition.h"
#include "game/ui/UIUpgrade.h"
#include "game/ui/UIWin.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec2;
using Builder = std::function<std::shared_ptr<GameObject>()>;

// A closing animation: the screen shrinks a little as it goes.
engine::AnimationState CloseState(float length) {
    // The length is the caller's choice, and the pose below depends only on t, so the same shrink
    // serves a slow close and a quick one.
    engine::AnimationState close{"Close", length, false, "", {}, {}};
    // Captures nothing and works on the object it is handed, so the state is not tied to the node
    // it was first added to.
    close.pose = [](GameObject& o, float t) {
        // Full size at t = 0, 0.96 at t = 0.5 and 0.92 at t = 1. Width and height shrink alike.
        float s = 1.0f - 0.08f * t;
        o.GetTransform().SetLocalScale({s, s, 1});
    };
    return close;
}

std::shared_ptr<GameObject> BuildLoading() {
    auto root = UiKit::ScreenRoot("Loading");
    UiKit::AddImage(*root, Palette::NIGHT);
    // Title and tagline share the anchor at 62% of the height, and the caption and bar below share
    // one at 22%. Each pair keeps its spacing on a tall or short screen, and only the gap between
    // the pairs changes.
    UiKit::MakeText(*root, "Title", "OUTPOST 16", {0.5f, 0.62f}, {0, 0}, {900, 180}, 130, Palette::GOLD, true);
    UiKit::MakeText(*root, "Tagline", "Merge. Defend. Hold the line.", {0.5f, 0.62f}, {0, -140}, {900, 80}, 46,
                    Palette::TEXT_MUTED);
    auto& caption = UiKit::MakeText(*root, "LoadingText", "Loading", {0.5f, 0.22f}, {0, 70}, {600, 80}, 52);
    auto& bar = UiKit::MakeBar(*root, "LoadingBar", {0.5f, 0.22f}, {0, -20}, {760, 44}, Palette::ORANGE);
    auto animator = root->AddComponent<engine::Animator>();
    animator->AddState(CloseState(0.6f));
    auto loading = root->AddComponent<game::UILoading>();
    // shared_from_this gives a pointer to a base type, so it is cast back down. The static cast
    // makes no check at run time; it holds because MakeText returned a Label. The same pattern is
    // used for the other references in this file.
    loading->loading = engine::Ref<engine::Label>(std::static_pointer_cast<engine::Label>(caption.shared_from_this()));
    loading->loadingBar = engine::Ref<engine::Slider>(std::static_pointer_cast<engine::Slider>(bar.shared_from_this()));
    return root;
}

std::shared_ptr<GameObject> BuildTransition() {
    auto root = UiKit::ScreenRoot("Transition");
    // Alpha 0 makes the near-black cover invisible at first. The component gets the image itself,
    // so it can change that colour later.
    auto& image = UiKit::AddImage(*root, {0.02f, 0.02f, 0.03f, 0});
    auto transition = root->AddComponent<game::UITransition>();
    transition->background =
        engine::Ref<engine::Image>(std::static_pointer_cast<engine::Image>(image.shared_from_this()));
    return root;
}

std::shared_ptr<GameObject> BuildRaycast() {
    auto root = UiKit::ScreenRoot("Raycast");
    UiKit::AddImage(*root, Palette::CLEAR);  // invisible, but it takes every tap
    // No game component is added: the clear image does all the work, for as long as the screen is
    // there.
    return root;
}

std::shared_ptr<GameObject> BuildLeave() {
    auto root = UiKit::ScreenRoot("Leave");
    UiKit::AddImage(*root, Palette::DIM);
    auto panel = UiKit::Box(*root, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 560});
    UiKit::AddImage(*panel, Palette::PANEL, 40);
    UiKit::MakeText(*panel, "Title", "Leave the outpost?", {0.5f, 1}, {0, -110}, {780, 100}, 64, Palette::TEXT, true);
    UiKit::MakeText(*panel, "Body", "Your troops hold the outpost until you return.", {0.5f, 1}, {0, -220}, {780, 80},
                    40, Palette::TEXT_MUTED);
    // Both buttons are 340 wide and centred 200 to either side of the middle, which leaves 60
    // between them and 60 to each edge of the 860-wide panel.
    auto& cancel = UiKit::MakeButton(*panel, "Cancel", "Stay", {0.5f, 0}, {-200, 120}, {340, 140}, Palette::GREEN);
    auto& confirm = UiKit::MakeButton(*panel, "Confirm", "Quit", {0.5f, 0}, {200, 120}, {340, 140}, Palette::RED);
    auto animator = root->AddComponent<engine::Animator>();
    // Half the length used by the loading screen, with the same shrink.
    animator->AddState(CloseState(0.3f));
    auto leave = root->AddComponent<game::UILeave>();
    leave->cancel = engine::Ref<engine::Button>(std::static_pointer_cast<engine::Button>(cancel.shared_from_this()));
    leave->confirm = engine::Ref<engine::Button>(std::static_pointer_cast<engine::Button>(confirm.shared_from_this()));
    return root;
}

// A strip under the top bar, clear of the buttons; shown only while saving fails.
std::shared_ptr<GameObject> BuildSaveNotice() {
    // The name comes from the same constant that Register uses as the key, so the two cannot drift
    // apart.
    auto root = UiKit::ScreenRoot(game::SaveNotice::TEMPLATE);
    // Centred 250 below the top and 120 tall, so it covers the strip from 190 to 310.
    auto banner = UiKit::Box(*root, "Banner", {0.5f, 1}, {0, -250}, {1000, 120});
    UiKit::AddImage(*banner, Palette::RED, 24).raycastTarget = false;  // taps go on to the game
    auto& text = UiKit::MakeText(*banner, "Message", "", {0.5f, 0.5f}, {0, 0}, {950, 110}, 32, Palette::TEXT, true);
    // Only the banner is switched off. The component goes on the root, which stays active, and
    // holds the banner so that it can show it.
    banner->SetActive(false);
    auto notice = root->AddComponent<game::SaveNotice>();
    notice->banner = banner;
    notice->message = engine::Ref<engine::Label>(std::static_pointer_cast<engine::Label>(text.shared_from_this()));
    return root;
}

template <class T>
Builder Bare(const char* name) {
    return [name] {
        auto root = UiKit::ScreenRoot(name);
        root->AddComponent<T>();
        return root;
    };
}
}  // namespace

// A new screen needs a row in this table. Builders take no arguments, which is why Tutorial, a
// bare root with nothing on it, wraps ScreenRoot in a lambda to pass the name.
void ScreenTemplates::Register(engine::World& world) {
    const std::pair<const char*, Builder> screens[] = {
        {"Loading", BuildLoading},
        {"TopPanel", TopPanelTemplate::Build},
        {"MainMenu", MainMenuTemplate::Build},
        {"MainMenuHorde", HordeMenuTemplate::Build},
        {"Upgrade", UpgradeTemplate::Build},
        {"Base", BaseTemplate::Build},
        {"Gameplay", GameplayTemplate::Build},
        {"GameplayHorde", GameplayTemplate::BuildHorde},
        {"Tutorial", [] { return UiKit::ScreenRoot("Tutorial"); }},
        {"NewTroop", NewTroopTemplate::Build},
        {"BuyTroop", BuyTroopTemplate::Build},
        {"Shop", ShopTemplate::Build},
        {"Win", WinTemplate::BuildWin},
        {"Lose", WinTemplate::BuildLose},
        {"Result", ResultTemplate::Build},
        {"Settings", SettingsTemplate::Build},
        {"Leave", BuildLeave},
        {"Transition", BuildTransition},
        {"Raycast", BuildRaycast},
        {"Pause", PauseTemplate::Build},                // not preloaded: cloned when a round is first paused
        {game::SaveNotice::TEMPLATE, BuildSaveNotice},  // placed on the canvas by the scene
        {"Feedback", FeedbackTemplate::Build},          // placed by the scene, over every screen
    };
    // The key is the UI path followed by the name, so whoever loads a screen must ask for exactly
    // that string. Renaming a row means changing those requests too.
    for (auto& [name, builder] : screens)
        world.Resources().RegisterPrefab(std::string(game::Const::UI_PATH) + name, builder);
}

}  // namespace content
