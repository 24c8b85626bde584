#pragma once

namespace game {

// The pause of a running round, shared by both in-game HUDs. Pausing stops the
// game's time (time scale 0) and opens the pause dialog: the screen named
// SCREEN_NAME under the UI canvas, cloned from "Prefabs/UI/" + SCREEN_NAME on
// first use. The dialog is reached through named messages only: "Init" once
// after it is cloned, "EnableUI" each time it opens; it restores the time scale
// itself when it resumes or leaves. Without a dialog template the pause button
// toggles: a second press lets the round run again.
class PauseHook {
public:
    static constexpr const char* SCREEN_NAME = "Pause";

    static void TogglePause();
    // True when the game's time is stopped.
    static bool Paused();

private:
    // Shows the dialog; false when the game has none.
    static bool OpenDialog();
};

}  // namespace game
