/*
 * Freezes a running round behind a dialog, then either resumes it after a 3-2-1 count or leaves
 * for a menu. Open is the way in: it checks that a pause is allowed, finds or creates the dialog,
 * stops time and runs Init, Prepare and EnableUI before showing it. Time stays at scale 0 until
 * Countdown or Home sets it back to 1, so the waits here use real seconds. The three switches
 * mirror those of UISettings: CopySettings pulls their state in, and a tap pushes it back through
 * SetSettingsSwitch.
 */
#include "game/ui/UIPause.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/RoundRules.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"

namespace game {
namespace {
constexpr engine::Vec3 PUNCH{0.4f, 0.4f, 0.4f};
constexpr float PUNCH_SECONDS = 0.2f;
constexpr int PUNCH_VIBRATO = 10;
constexpr float PUNCH_ELASTICITY = 1;
constexpr float COVER_SECONDS = 0.3f;  // the transition's fade to opaque

void PlaySound(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

// Open refuses while the UIManager's blocker is active in the hierarchy; a missing blocker counts
// as not pending.
bool Pending(const UIManager& ui) {
    auto blocker = ui.raycast.Lock();
    return blocker && blocker->ActiveInHierarchy();
}

// The member pointer picks the reference, so one function serves all three reflected lists. Past
// the end it gives null, and the pointer it returns holds only until the list is resized.
template <class T>
engine::RefBase* Element(std::vector<UIPause::ToggleData>& list, size_t i,
                         engine::Ref<T> UIPause::ToggleData::*member) {
    return i < list.size() ? &(list[i].*member) : nullptr;
}
}  // namespace

// Time is stopped only after every check has passed, so a null result leaves the round running.
// The dialog returned may have been open already.
UIPause* UIPause::Open() {
    UIManager* ui = UIManager::Instance();
    if (!ui || Pending(*ui)) return nullptr;
    if (ui->currState != UISTATE::INGAME && ui->currState != UISTATE::INGAME_HORDE) return nullptr;
    if (RoundDecided()) return nullptr;
    auto canvas = ui->canvas.Lock();
    UIPause* pause = canvas ? FindOrCreate(*canvas) : nullptr;
    if (!pause) return nullptr;
    engine::GameObject& dialog = pause->Owner();
    // Going on from here would run EnableUI, which stops a countdown in progress and brings the
    // panel back.
    if (dialog.ActiveSelf()) return pause;  // already open, or counting down
    pause->GetWorld().GetTime().timeScale = 0;
    // Init has to come first, since its listeners are what move the knobs when switches are
    // copied. The dialog is still inactive, so Echoes is false and nothing is written back to the
    // settings.
    pause->Init();
    pause->Prepare();
    pause->EnableUI();
    dialog.GetTransform().SetAsLastSibling();
    dialog.SetActive(true);
    return pause;
}

bool UIPause::RoundDecided() {
    // Between the last kill and the win screen the reward and the level rise are on their
    // way; leaving then would drop the one and keep the other.
    GameManager* gm = GameManager::Instance();
    return gm && gm->IFinishGame.Running();
}

UIPause* UIPause::FindOrCreate(engine::GameObject& canvas) {
    // Closing only deactivates the dialog, so later pauses can reuse the instance under the canvas
    // instead of loading the template again.
    if (auto* found = canvas.GetComponentInChildren<UIPause>(true)) return found;
    engine::World* world = canvas.GetWorld();
    if (!world) return nullptr;
    const std::string path = std::string(Const::UI_PATH) + TEMPLATE;
    auto prefab = world->Resources().Load(path).prefab;
    if (!prefab) {
        engine::Log::Error("UIPause: no template at " + path);
        return nullptr;
    }
    auto clone = world->Instantiate(*prefab, &canvas);
    // Open reads an active dialog as already open, so a fresh clone must start inactive or its
    // set-up would be skipped.
    clone->SetActive(false);
    auto* pause = clone->GetComponent<UIPause>();
    if (!pause) engine::Log::Error("UIPause: the template at " + path + " has no UIPause");
    return pause;
}

// The two screens number their switches separately, so each index bound for UISettings passes
// through here. An index without a counterpart gives -1.
int UIPause::SettingsSwitchFor(int index) {
    switch (index) {
        case SOUND_SWITCH: return UISettings::SOUND_SWITCH;
        case MUSIC_SWITCH: return UISettings::MUSIC_SWITCH;
        case VIBRATION_SWITCH: return UISettings::VIBRATION_SWITCH;
        default: return -1;
    }
}

void UIPause::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("resume", resume);
    r.Field("home", home);
    // The three lists run in parallel: index i in each belongs to the same switch. The size is the
    // one toggleData has when Reflect runs.
    r.ReferenceList("toggleData", toggleData.size(),
                    [this](size_t i) { return Element(toggleData, i, &ToggleData::toggle); });
    r.ReferenceList("handle", toggleData.size(),
                    [this](size_t i) { return Element(toggleData, i, &ToggleData::handle); });
    r.ReferenceList("backgroundOn", toggleData.size(),
                    [this](size_t i) { return Element(toggleData, i, &ToggleData::backgroundOn); });
    r.Field("countdown", countdown);
    r.Field("panel", panel);
    r.Property<bool>("countingDown", [this] { return CountingDown(); });
    r.Method("Resume", [this] { Resume(); });
    r.Method("Home", [this] { Home(); });
}

// The messages run the same preparation as Open but neither stop time nor activate the dialog.
bool UIPause::OnMessage(std::string_view name, const std::any&) {
    if (name == "Init") {
        Init();
    } else if (name == "EnableUI") {
        Prepare();
        EnableUI();
    } else if (name == "AnimationDone") {
        AnimationDone();
    } else {
        return false;
    }
    return true;
}

void UIPause::AnimationDone() {
    if (auto a = anim.Lock()) a->SetEnabled(false);
}

// A missing switch costs only a warning, and the remaining ones are still bound. Callers pass the
// index constants, so only the upper bound is tested.
void UIPause::Bind(int index, void (UIPause::*handler)(bool)) {
    engine::Switch* s = index < static_cast<int>(toggleData.size()) ? toggleData[index].toggle.Get() : nullptr;
    if (s)
        s->AddListener([this, handler](bool on) { (this->*handler)(on); });
    else
        engine::Log::Warning("UIPause: no switch " + std::to_string(index));
}

void UIPause::Init() {
    if (initDone) return;  // the listeners must not pile up
    initDone = true;
    // A reference that is already set wins; the Animator on the dialog's own object is the
    // fallback.
    if (!anim.Alive()) anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    if (auto b = resume.Lock()) b->AddListener([this] { Resume(); });
    if (auto b = home.Lock()) b->AddListener([this] { Home(); });
    Bind(SOUND_SWITCH, &UIPause::Sound);
    Bind(MUSIC_SWITCH, &UIPause::Music);
    Bind(VIBRATION_SWITCH, &UIPause::Vibrate);
    // Comes after Bind so that each change reaches ShowSwitch; copied earlier, a switch could
    // change state while its knob stayed behind.
    CopySettings();
}

void UIPause::Prepare() {
    UIManager* ui = UIManager::Instance();
    // Only the two in-game states are recorded. Called in any other state, this keeps the last
    // round's mode, which Countdown and Home rely on.
    if (ui && (ui->currState == UISTATE::INGAME || ui->currState == UISTATE::INGAME_HORDE)) resumeState = ui->currState;
    CopySettings();  // the card may have changed them since the last pause
}

void UIPause::CopySettings() {
    UIManager* ui = UIManager::Instance();
    auto settings = ui ? ui->uiSettings.Lock() : nullptr;
    if (!settings) return;
    // SetIsOn fires the same listeners as a tap. The flag makes Echoes false during the loop, so
    // the copied values are not sent straight back to the settings.
    copying = true;
    for (int i = 0; i < static_cast<int>(toggleData.size()); i++) {
        engine::Switch* mine = toggleData[i].toggle.Get();
        engine::Switch* theirs = settings->Toggle(SettingsSwitchFor(i));
        if (mine && theirs) mine->SetIsOn(theirs->IsOn());  // moves the knob through the switch's event
    }
    copying = false;
}

// Tells a player's tap from a programmatic change: only a switch moved on a visible dialog,
// outside CopySettings, may reach the settings.
bool UIPause::Echoes() const { return !copying && Owner().ActiveInHierarchy(); }

// Undoes what an earlier Resume or Home left behind: the count's text and scale, a running
// countdown, the hidden panel and the resting animator.
void UIPause::EnableUI() {
    if (auto label = countdown.Lock()) label->text.clear();
    // Killed before the scale is reset, or a punch still in progress could overwrite the reset.
    StopCountdownTweens();
    if (auto label = countdown.Lock()) label->Owner().GetTransform().SetLocalScale({1, 1, 1});
    StopTask(unPause);
    if (auto card = panel.Lock()) card->SetActive(true);
    if (auto a = anim.Lock()) a->SetEnabled(true);
}

void UIPause::StopCountdownTweens() {
    if (auto label = countdown.Lock()) GetWorld().Tweens().Kill(&label->Owner());
}

void UIPause::Resume() {
    TapFeedback::Haptic();
    PlaySound(SFX::ACCEPT);
    if (auto a = anim.Lock()) a->PlayFromStart("Close");
    // The count stands alone over the frozen round; the dim layer still keeps taps off the HUD.
    if (auto card = panel.Lock()) card->SetActive(false);
    // A second Resume restarts the count. Without the stop, two countdowns would run and the older
    // one would release the round early.
    StopTask(unPause);
    unPause = StartTask(Countdown());
}

// Waits in real seconds because scaled time stands still. The round runs again COUNT_DELAY + 3 x
// COUNT_STEP seconds after Resume, and the dialog hides itself last, once time and state are
// restored.
engine::Task UIPause::Countdown() {
    StopCountdownTweens();
    co_await engine::WaitRealSeconds{COUNT_DELAY};
    Count("3");
    co_await engine::WaitRealSeconds{COUNT_STEP};
    Count("2");
    co_await engine::WaitRealSeconds{COUNT_STEP};
    Count("1");
    co_await engine::WaitRealSeconds{COUNT_STEP};
    GetWorld().GetTime().timeScale = 1;
    // Written straight to the field rather than through UIState, so this step asks for no screen
    // change.
    if (UIManager* ui = UIManager::Instance()) ui->currState = resumeState;
    Owner().SetActive(false);
}

void UIPause::Count(const char* text) {
    auto label = countdown.Lock();
    if (!label) return;
    // Each number starts from a clean scale of 1; a punch cut short would otherwise leave the
    // label enlarged and the next would build on that.
    StopCountdownTweens();
    engine::GameObject* object = &label->Owner();
    object->GetTransform().SetLocalScale({1, 1, 1});
    engine::tween::PunchScale(*object, PUNCH, PUNCH_SECONDS, PUNCH_VIBRATO, PUNCH_ELASTICITY)
        .SetUpdate(true)
        .OnComplete([object] {
            object->GetTransform().SetLocalScale({1, 1, 1});
        });
    PlaySound(SFX::ACCEPT);
    label->text = text;
}

void UIPause::Home() {
    TapFeedback::Tap(SFX::DECLINE);
    // Home can also be called by name through Reflect, even during a count. A countdown left
    // running would later put resumeState back into currState, over the state of the menu.
    StopTask(unPause);
    if (auto card = panel.Lock()) card->SetActive(false);  // no second tap
    // Countdown, the other place that releases time, has just been stopped, so it must happen
    // here.
    GetWorld().GetTime().timeScale = 1;
    // The round ends here: no kill, loss or clock may run on behind the fade.
    if (GameManager* gm = GameManager::Instance()) gm->SetIsGameplay(false);
    RoundRules::ShowNukeButton(false);
    // A horde round goes back to the horde menu, as the horde HUD's own home does.
    const bool horde = resumeState == UISTATE::INGAME_HORDE;
    // A horde round passes true and MENU_HORDE, a normal one false and SHOP. The choice rests on
    // resumeState as Prepare recorded it.
    if (UIManager* ui = UIManager::Instance())
        ui->StartTransition(0, horde, horde ? UISTATE::MENU_HORDE : UISTATE::SHOP);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(false);
    StartTask(HideWhenCovered());
}

// Keeps the dialog active for 0.3 real seconds, so it does not vanish before the fade has covered
// the screen.
engine::Task UIPause::HideWhenCovered() {
    co_await engine::WaitRealSeconds{COVER_SECONDS};
    Owner().SetActive(false);
}

// Moves the switch on the settings screen and stores nothing itself. Without that screen or that
// switch, the call has no effect.
void UIPause::SetSettingsSwitch(int index, bool active) {
    UIManager* ui = UIManager::Instance();
    auto settings = ui ? ui->uiSettings.Lock() : nullptr;
    if (engine::Switch* s = settings ? settings->Toggle(SettingsSwitchFor(index)) : nullptr) s->SetIsOn(active);
}

// Slides the knob to +HANDLE_X for on or -HANDLE_X for off and fades the lit background to 1 or 0.
// Either part may be missing without affecting the other.
void UIPause::ShowSwitch(int index, bool on) {
    if (index >= static_cast<int>(toggleData.size())) return;
    const ToggleData& data = toggleData[index];
    if (engine::RectTransform* knob = data.handle.Get()) {
        engine::tween::Float(
            data.handle, [knob] { return knob->anchoredPosition.x; }, [knob](float x) { knob->anchoredPosition.x = x; },
            on ? HANDLE_X : -HANDLE_X, SWITCH_SECONDS)
            .SetUpdate(true);
    }
    if (engine::Image* image = data.backgroundOn.Get()) {
        engine::tween::Float(
            data.backgroundOn, [image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); },
            on ? 1.0f : 0.0f, SWITCH_SECONDS)
            .SetUpdate(true);
    }
}

// Runs for taps and for copied values alike: the settings are written only for a tap, while the
// knob moves in both cases.
void UIPause::Sound(bool active) {
    if (Echoes()) SetSettingsSwitch(SOUND_SWITCH, active);
    ShowSwitch(SOUND_SWITCH, active);
}

void UIPause::Music(bool active) {
    if (Echoes()) SetSettingsSwitch(MUSIC_SWITCH, active);
    ShowSwitch(MUSIC_SWITCH, active);
}

void UIPause::Vibrate(bool active) {
    if (Echoes()) {
        SetSettingsSwitch(VIBRATION_SWITCH, active);
        // Kept inside the check so that opening the dialog, which copies the switches, makes no
        // sound.
        PlaySound(SFX::ACCEPT);
    }
    ShowSwitch(VIBRATION_SWITCH, active);
}

}  // namespace game
