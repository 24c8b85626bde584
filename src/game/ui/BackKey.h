#pragma once
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

class UIManager;

// What the device back key and the keyboard's pause key do. The back key
// closes whatever lies on top first, as phone players expect: the dialog or
// screen drawn topmost (settings, the leave dialog, the new-troop popup,
// upgrade, shop, troops, base, the pause dialog's resume) is closed through
// its own close button. Only a bare main menu asks to leave; a running round
// with nothing over it pauses.
class BackKey {
public:
    // The back key went down; the caller has checked that no change is pending.
    static void Press(UIManager& ui);
    // Opens the pause dialog of a running round, or resumes from an open one.
    static void TogglePause();

    // The closing button of the topmost open dialog or screen; empty when none is open.
    static engine::Ref<engine::Button> TopmostClose(UIManager& ui);
};

}  // namespace game
