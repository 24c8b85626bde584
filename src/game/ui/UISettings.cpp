/*
 * Applies the player's switch, quality and save transfer choices and keeps the card's look in step
 * with them. Init wires the widgets once and then sets the switches from GameManager, so stored
 * values travel through the same handlers as a tap. The quality highlight is worked out from the
 * current render size, not remembered. An import goes from ImportSave to Update, TakeImport and
 * the confirmation sheet, with pendingImport holding the checked save until ConfirmImport applies
 * it or hiding the sheet drops it.
 */
#include "game/ui/UISettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ScreenOptimizer.h"
#include "game/services/SaveMove.h"
#include "game/ui/TapFeedback.h"

namespace game {
namespace {
// The tween is given a getter for the current alpha, not a fixed start value. A missing image is
// skipped.
void FadeImage(const engine::Ref<engine::Image>& image, float alpha, float seconds) {
    engine::Image* img = image.Get();
    if (!img) return;
    engine::tween::Float(
        image, [img] { return img->Alpha(); }, [img](float a) { img->SetAlpha(a); }, alpha, seconds);
}
}  // namespace

void UISettings::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("accept", accept);
    // The switches themselves are what the console reads and sets; the images ride along for cloning.
    r.ReferenceList("toggleData", toggleData.size(), [this](size_t i) -> engine::RefBase* {
        return i < toggleData.size() ? &toggleData[i].toggle : nullptr;
    });
    r.ReferenceList("backgroundOn", toggleData.size(), [this](size_t i) -> engine::RefBase* {
        return i < toggleData.size() ? &toggleData[i].backgroundOn : nullptr;
    });
    r.ReferenceList("handleOn", toggleData.size(), [this](size_t i) -> engine::RefBase* {
        return i < toggleData.size() ? &toggleData[i].handleOn : nullptr;
    });
    r.Refs("quality", quality);
    r.Field("exportSave", exportSave);
    r.Field("importSave", importSave);
    r.Field("saveNote", saveNote);
    r.Field("importSheet", importSheet);
    r.Field("confirmImport", confirmImport);
    r.Field("cancelImport", cancelImport);
    r.Method("Init", [this] { Init(); });
    r.Method("Accept", [this] { Accept(); });
    r.Method("DisableUI", [this] { DisableUI(); });
}

// Null stands both for an index out of range and for a switch that is gone, so callers need a
// single test.
engine::Switch* UISettings::Toggle(int index) const {
    if (index < 0 || index >= static_cast<int>(toggleData.size())) return nullptr;
    return toggleData[index].toggle.Get();
}

// A missing switch is logged and skipped, so the rest of the card is still wired.
void UISettings::Bind(int index, void (UISettings::*handler)(bool)) {
    if (engine::Switch* s = Toggle(index))
        s->AddListener([this, handler](bool on) { (this->*handler)(on); });
    else
        engine::Log::Warning("UISettings: no switch " + std::to_string(index));
}

void UISettings::Init() {
    if (initDone) return;  // the listeners must not pile up
    initDone = true;
    if (!anim.Alive()) anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    if (auto b = accept.Lock()) b->AddListener([this] { Accept(); });
    // The handlers go on before the SetIsOn calls at the end of Init; attached later, they would
    // miss the change events that carry the saved values to audio and haptics.
    Bind(SOUND_SWITCH, &UISettings::Sound);
    Bind(VIBRATION_SWITCH, &UISettings::Vibrate);
    Bind(MUSIC_SWITCH, &UISettings::Music);
    for (size_t i = 0; i < quality.size(); i++) {
        auto b = quality[i].Lock();
        auto face = b ? b->targetGraphic.Lock() : nullptr;
        // A missing button still adds a colour, which keeps qualityColors[i] matched to
        // quality[i].
        qualityColors.push_back(face ? face->color : CHOSEN_QUALITY);
        if (b) b->AddListener([this, i] { Quality(static_cast<int>(i)); });
    }
    // Must follow the loop above: painting first would record the highlight as a button's built
    // colour.
    ShowQuality();
    if (auto b = exportSave.Lock()) b->AddListener([this] { ExportSave(); });
    if (auto b = importSave.Lock()) b->AddListener([this] { ImportSave(); });
    if (auto b = confirmImport.Lock()) b->AddListener([this] { ConfirmImport(); });
    if (auto b = cancelImport.Lock()) b->AddListener([this] { CancelImport(); });
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the buttons and handlers are wired all the same; the switches just
    // keep their built positions.
    if (!gm) return;
    if (engine::Switch* s = Toggle(SOUND_SWITCH)) s->SetIsOn(gm->Sound());
    if (engine::Switch* s = Toggle(VIBRATION_SWITCH)) s->SetIsOn(gm->Vibrate());
    if (engine::Switch* s = Toggle(MUSIC_SWITCH)) s->SetIsOn(gm->BGM());
}

void UISettings::Quality(int index) {
    Feedback();
    auto* optimizer = GetWorld().FindObjectOfType<ScreenOptimizer>();
    if (!optimizer) {
        engine::Log::Warning("UISettings: no ScreenOptimizer in the scene");
        return;
    }
    switch (index) {
        case 0: optimizer->ChangeResolutionNormal(); break;
        case 1: optimizer->ChangeResolutionTo75(); break;
        case 2: optimizer->ChangeResolution50(); break;
        // An unknown index changes no resolution, yet the highlight is still refreshed below.
        default: break;
    }
    ShowQuality();
}

int UISettings::ChosenQuality() const {
    auto* optimizer = GetWorld().FindObjectOfType<ScreenOptimizer>();
    const engine::Screen& screen = GetWorld().GetScreen();
    // The optimizer's scrWidth is preferred over the screen's own width, which serves when there
    // is no optimizer or its width is not positive.
    const int native = optimizer && optimizer->scrWidth > 0 ? optimizer->scrWidth : screen.width;
    // With no usable width there is nothing to divide by, so full size is reported.
    if (native <= 0) return 0;
    const float share = static_cast<float>(screen.RenderWidth()) / static_cast<float>(native);
    constexpr float SHARES[] = {1.0f, 0.75f, 0.5f};
    // The difference is scaled back to pixels and may be up to one, which absorbs rounding of the
    // render size. With native 1081, 75 % is 810.75, so a render width of 810 is 0.75 off and
    // gives 1; a width of 700 matches none and gives -1.
    for (int i = 0; i < 3; i++)
        if (std::fabs(share - SHARES[i]) * static_cast<float>(native) <= 1.0f) return i;
    return -1;
}

// When ChosenQuality gives -1 no index matches, and each button returns to its built colour.
void UISettings::ShowQuality() {
    const int chosen = ChosenQuality();
    for (size_t i = 0; i < quality.size() && i < qualityColors.size(); i++) {
        auto b = quality[i].Lock();
        auto face = b ? b->targetGraphic.Lock() : nullptr;
        if (face) face->color = static_cast<int>(i) == chosen ? CHOSEN_QUALITY : qualityColors[i];
    }
}

// An active card stands for the player's touch, so switches set while it is hidden stay silent.
void UISettings::Feedback() const {
    if (Owner().ActiveInHierarchy()) TapFeedback::Tap(SFX::ACCEPT);
}

// Only the upper bound is checked, so the index must not be negative; the handlers pass the switch
// constants.
void UISettings::Show(int index, bool on) {
    if (index >= static_cast<int>(toggleData.size())) return;
    const float alpha = on ? 1.0f : 0.0f;
    FadeImage(toggleData[index].handleOn, alpha, FADE_SECONDS);
    FadeImage(toggleData[index].backgroundOn, alpha, FADE_SECONDS);
}

void UISettings::Sound(bool active) {
    Feedback();
    Show(SOUND_SWITCH, active);
    // The switch says "on" while the audio manager asks "muted", hence the negation.
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
}

void UISettings::Vibrate(bool active) {
    Feedback();  // before the switch: turning vibration off still gives one last tap
    Show(VIBRATION_SWITCH, active);
    if (GameManager* gm = GameManager::Instance()) gm->SetVibrate(active);
    // The stored flag and the live haptics service are set separately, and the service may be
    // absent.
    if (auto& haptics = GetWorld().Services().haptics) haptics->enabled = active;
}

void UISettings::Music(bool active) {
    Feedback();
    Show(MUSIC_SWITCH, active);
    if (GameManager* gm = GameManager::Instance()) gm->SetBGM(active);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteBGM(!active);
}

void UISettings::Accept() {
    TapFeedback::Haptic();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    if (auto a = anim.Lock()) a->Play("Close");
    DisableUI();
}

// Hiding the sheet along with the card also drops an unanswered import, so the card does not
// reopen on an old question.
void UISettings::DisableUI() {
    ShowSheet(false);
    Owner().SetActive(false);
}

void UISettings::Note(const std::string& text) {
    if (auto l = saveNote.Lock()) l->text = text;
}

// Hiding discards the checked save, so whoever wants to use it must move it out first, as
// ConfirmImport does.
void UISettings::ShowSheet(bool shown) {
    if (!shown) pendingImport.reset();
    if (auto sheet = importSheet.Lock()) sheet->SetActive(shown);
}

void UISettings::ExportSave() {
    Feedback();
    auto& transfer = GetWorld().Services().saveTransfer;
    // Export fills this with its detail, which is then placed after the outcome; the log and the
    // card get the same text.
    std::string note;
    if (!transfer)
        note = "Saves cannot leave the game here";
    else if (transfer->Export(SaveMove::ExportText(GetWorld().Prefs()), note))
        note = "Save exported: " + note;
    else
        note = "Export failed: " + note;
    engine::Log::Info("settings: " + note);
    Note(note);
}

void UISettings::ImportSave() {
    Feedback();
    auto& transfer = GetWorld().Services().saveTransfer;
    if (!transfer) return Note("Saves cannot be imported here");
    Note("Choose the save file to import");
    // Nothing comes back here: the chosen file is picked up by Update in a later poll.
    transfer->RequestImport();
}

void UISettings::Update() {
    auto& transfer = GetWorld().Services().saveTransfer;
    if (!transfer) return;
    if (std::optional<engine::SaveTransfer::Incoming> incoming = transfer->TakeImport())
        TakeImport(std::move(*incoming));
}

void UISettings::TakeImport(engine::SaveTransfer::Incoming incoming) {
    std::string error = incoming.error;
    // Only a delivery that arrived ok is checked. Check receives error to fill in, so the note
    // below can give the reason from either step.
    if (incoming.ok) pendingImport = SaveMove::Check(incoming.text, error);
    if (!pendingImport) {
        engine::Log::Warning("settings: save not imported: " + error);
        return Note("Nothing imported: " + error);
    }
    // Clears the "Choose the save file" prompt before the sheet asks its question.
    Note("");
    ShowSheet(true);
}

void UISettings::ConfirmImport() {
    // A second tap finds nothing pending, as the first one emptied it, and does nothing.
    if (!pendingImport) return;
    Feedback();
    // Taken out before ShowSheet(false), whose reset would otherwise destroy the save before Apply
    // gets it.
    engine::StoreParseResult save = std::move(*pendingImport);
    ShowSheet(false);
    // On success the world is rebuilt on the new save at the end of this frame.
    if (!SaveMove::Apply(GetWorld(), std::move(save))) Note("Import failed: the game cannot save. Nothing changed.");
}

void UISettings::CancelImport() {
    Feedback();
    // This also drops the checked save, which was never handed to Apply.
    ShowSheet(false);
    Note("Import cancelled. Your progress is unchanged.");
}

}  // namespace game
