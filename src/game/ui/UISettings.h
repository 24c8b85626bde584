#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/prefs/StoreFormat.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

// The settings card over any screen: sound, vibration and music switches and
// an accept button. It never becomes the UI manager's current state.
class UISettings : public engine::Behaviour<UISettings> {
public:
    static constexpr const char* TYPE_NAME = "UISettings";
    // Switch indices.
    static constexpr int SOUND_SWITCH = 0;
    static constexpr int VIBRATION_SWITCH = 1;
    static constexpr int MUSIC_SWITCH = 2;
    static constexpr float FADE_SECONDS = 0.3f;
    // The chosen quality button's face; the others keep the colour they were built with.
    static constexpr engine::Color CHOSEN_QUALITY{1.0f, 0.78f, 0.2f, 1};

    // One switch: its on-position background and knob fade in and out with it.
    struct ToggleData {
        engine::Ref<engine::Image> backgroundOn;
        engine::Ref<engine::Image> handleOn;
        engine::Ref<engine::Switch> toggle;
    };

    void Reflect(engine::Reflector& r) override;

    // Once, at start-up: wires the widgets and applies the saved settings through
    // the switches' change events (the template's switches start on).
    void Init();
    void Accept();
    // Hides the card without animation or sound.
    void DisableUI();
    // Switch handlers; each stores its setting.
    void Sound(bool active);
    void Vibrate(bool active);
    void Music(bool active);
    // The render quality buttons: 100 %, 75 % or 50 % of the native size, through ScreenOptimizer.
    void Quality(int index);
    // Which quality button matches the scene's render size now: 0, 1 or 2, or -1
    // when the automatic check chose a size of its own.
    int ChosenQuality() const;
    // The switch at `index`, or nothing.
    engine::Switch* Toggle(int index) const;
    // The save out to a file, and one read back in: a file that passes the store's
    // checks waits on the confirmation sheet until the player replaces or keeps.
    void ExportSave();
    void ImportSave();
    void ConfirmImport();
    void CancelImport();
    // Takes an import the front end has delivered since the last frame.
    void Update() override;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> accept;
    std::vector<ToggleData> toggleData;                // sound, vibration, music
    std::vector<engine::Ref<engine::Button>> quality;  // 100 %, 75 %, 50 %
    engine::Ref<engine::Button> exportSave;
    engine::Ref<engine::Button> importSave;
    engine::Ref<engine::Label> saveNote;  // how the last export or import went
    engine::Ref<engine::GameObject> importSheet;
    engine::Ref<engine::Button> confirmImport;
    engine::Ref<engine::Button> cancelImport;

private:
    void Bind(int index, void (UISettings::*handler)(bool));
    void Show(int index, bool on);
    // A change made on the open card clicks; one applied at start-up does not.
    void Feedback() const;
    void Note(const std::string& text);
    void TakeImport(engine::SaveTransfer::Incoming incoming);
    void ShowSheet(bool shown);
    void OnEnable() override { ShowQuality(); }
    void ShowQuality();
    bool initDone = false;
    std::optional<engine::StoreParseResult> pendingImport;  // checked, waiting for the player's word
    std::vector<engine::Color> qualityColors;               // as built, read at Init
};

}  // namespace game
