/*
 * Decides what a back or pause key press does by looking at the screens as they are now, keeping
 * no state of its own. Press asks TopmostClose for the button of the screen drawn on top and
 * clicks it, so closing by key runs the same handler as a tap. Only when no such button is found
 * does the current UI state decide. TogglePause looks at the pause dialog alone.
 */
#include "game/ui/BackKey.h"

#include <vector>

#include "game/ui/TapFeedback.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBuyTroop.h"
#include "game/ui/UILeave.h"
#include "game/ui/UIManager.h"
#include "game/ui/UINewTroop.h"
#include "game/ui/UIPause.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIUpgrade.h"

namespace game {
namespace {

// A button the player could tap now: shown and interactable.
bool Tappable(const engine::Ref<engine::Button>& button) {
    auto b = button.Lock();
    return b && b->interactable && b->Owner().ActiveInHierarchy();
}

// The button is named by a member pointer, so one helper serves screens of unrelated types; a
// screen that is gone gives an empty Ref, which Tappable rejects.
template <class T>
engine::Ref<engine::Button> CloseOf(const engine::Ref<T>& screen, engine::Ref<engine::Button> T::*button) {
    auto s = screen.Lock();
    return s ? (*s).*button : engine::Ref<engine::Button>();
}

UIPause* FindPause(UIManager& ui) {
    auto canvas = ui.canvas.Lock();
    return canvas ? canvas->GetComponentInChildren<UIPause>(true) : nullptr;
}

// Where a screen draws among the canvas's children: later draws on top.
int DrawOrder(const engine::Button& button, const engine::GameObject* canvas) {
    // Climbs from the button to the ancestor directly under the canvas, since the order of those
    // ancestors decides which screen covers which. A button that is not under the canvas gives -1.
    const engine::GameObject* node = &button.Owner();
    while (node && node->GetTransform().Parent() != canvas) node = node->GetTransform().Parent();
    return node ? node->GetTransform().SiblingIndex() : -1;
}

}  // namespace

engine::Ref<engine::Button> BackKey::TopmostClose(UIManager& ui) {
    std::vector<engine::Ref<engine::Button>> closers = {
        CloseOf(ui.uiSettings, &UISettings::accept),  CloseOf(ui.uiLeave, &UILeave::cancel),
        CloseOf(ui.uiNewTroop, &UINewTroop::recruit), CloseOf(ui.uiUpgrade, &UIUpgrade::close),
        CloseOf(ui.uiShop, &UIShop::close),           CloseOf(ui.uiBuyTroop, &UIBuyTroop::close),
        CloseOf(ui.uiBase, &UIBase::close),
    };
    // While the count runs the card is hidden, so its resume button does not count.
    if (UIPause* pause = FindPause(ui)) closers.push_back(pause->resume);
    auto canvas = ui.canvas.Lock();
    engine::Ref<engine::Button> top;
    // An order of -1 cannot beat this start value, so a button outside the canvas is not chosen.
    int topOrder = -1;
    for (auto& closer : closers) {
        if (!Tappable(closer)) continue;
        int order = DrawOrder(*closer.Lock(), canvas.get());
        // With the shop at sibling index 3 and settings at 7, settings wins whatever their places
        // in the list. On a tie the earlier entry stays.
        if (order > topOrder) {
            top = closer;
            topOrder = order;
        }
    }
    return top;
}

void BackKey::Press(UIManager& ui) {
    if (auto close = TopmostClose(ui).Lock()) return close->Click();
    // In states other than these the key does nothing.
    if (ui.currState == UISTATE::MENU) {
        TapFeedback::Haptic();
        ui.UIState(UISTATE::LEAVE);
    } else if (ui.currState == UISTATE::INGAME || ui.currState == UISTATE::INGAME_HORDE) {
        UIPause::Open();
    }
}

void BackKey::TogglePause() {
    UIManager* ui = UIManager::Instance();
    UIPause* pause = ui ? FindPause(*ui) : nullptr;
    if (pause && pause->Owner().ActiveInHierarchy()) {
        // An open dialog is resumed through its button, and a press while that button is hidden or
        // disabled has no effect.
        if (Tappable(pause->resume)) pause->resume.Lock()->Click();
        return;  // counting down already
    }
    UIPause::Open();
}

}  // namespace game
