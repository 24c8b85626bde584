#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/UISTATE.h"

namespace game {

// The pause dialog of a running round: resume after a 3-2-1 count on real
// time, go home, and sound, music and vibration switches that drive the
// settings card's switches of the same names. It is cloned under the canvas
// the first time a round is paused.
class UIPause : public engine::Behaviour<UIPause> {
public:
    static constexpr const char* TYPE_NAME = "UIPause";
    static constexpr const char* TEMPLATE = "Pause";  // under "Prefabs/UI/"
    // Switch indices.
    static constexpr int SOUND_SWITCH = 0;
    static constexpr int MUSIC_SWITCH = 1;
    static constexpr int VIBRATION_SWITCH = 2;
    static constexpr float HANDLE_X = 22.5f;  // the knob's x when on; -HANDLE_X when off
    static constexpr float SWITCH_SECONDS = 0.3f;
    static constexpr float COUNT_DELAY = 0.5f;  // from the tap to "3"
    static constexpr float COUNT_STEP = 1;      // "3", "2", "1", then play

    // One switch: the knob slides along x and the on background fades.
    struct ToggleData {
        engine::Ref<engine::RectTransform> handle;
        engine::Ref<engine::Image> backgroundOn;
        engine::Ref<engine::Switch> toggle;
    };

    // The one way to pause (the HUDs' pause buttons, the window's P key): during a
    // round with no screen change pending, stops game time (time scale 0) and shows
    // the dialog, cloning it on first use. Nothing otherwise; returns the open dialog.
    // A caller that clones and shows the dialog itself sends it the named messages
    // "Init" (once) and "EnableUI" (each opening) instead.
    static UIPause* Open();
    // A won round is being finished: pause is not offered until the next round.
    static bool RoundDecided();
    // The settings card's switch that pause switch `index` drives (sound 0, music 2, vibration 1).
    static int SettingsSwitchFor(int index);

    void Reflect(engine::Reflector& r) override;
    bool OnMessage(std::string_view name, const std::any& arg) override;

    // Once: wires the buttons and switches and copies the settings card's switches.
    void Init();
    // Clears the count and stops a running one.
    void EnableUI();
    // Starts (or restarts) the count; the round goes on after "1".
    void Resume();
    // Ends the round and goes back, through the transition, to the menu of its mode.
    void Home();
    void Sound(bool active);
    void Music(bool active);
    void Vibrate(bool active);
    void AnimationDone();
    bool CountingDown() const { return unPause.Running(); }

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> resume;
    engine::Ref<engine::Button> home;
    std::vector<ToggleData> toggleData;  // sound, music, vibration
    engine::Ref<engine::Label> countdown;
    engine::Ref<engine::GameObject> panel;  // the card; hidden while the count runs
    engine::TaskHandle unPause;

private:
    static UIPause* FindOrCreate(engine::GameObject& canvas);
    engine::Task Countdown();
    engine::Task HideWhenCovered();
    void Count(const char* text);
    void StopCountdownTweens();
    // Remembers the HUD to return to and copies the settings card's switches.
    void Prepare();
    void CopySettings();
    // A switch the player moved on the open dialog drives the card's.
    bool Echoes() const;
    void SetSettingsSwitch(int index, bool active);
    void ShowSwitch(int index, bool on);
    void Bind(int index, void (UIPause::*handler)(bool));
    bool initDone = false;
    bool copying = false;                   // switches set from the card: nothing to echo back, no click
    UISTATE resumeState = UISTATE::INGAME;  // the HUD the round was paused on
};

}  // namespace game
