/*
 * Fills and runs the main menu. EnableUI is the central refresh: it reads the GameManager and
 * redraws the wave, the tutorials, the wave strip, the recruit price, the stage art, the buttons
 * and the stage bar. Buttons are bound once in Start; most handlers give tap feedback, report an
 * event and ask UIManager for a screen, while a recruit buys a troop and refreshes the menu in
 * place. The tutorial flags in GameManager are used up as the overlays are shown, so a refresh can
 * change what the next one displays.
 */
#include "game/ui/UIMenu.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/board/TileManager.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UnlockNote.h"

namespace game {
namespace {
constexpr int STAGE_COUNT = 4;
// Equal to the total of the last entry in STAGES; the two must change together.
constexpr int LAST_STAGED_LEVEL = 160;  // beyond it the stages no longer follow TempLevel
// The menu's daylight, warmer than the engine's white.
constexpr engine::Color MENU_LIGHT{255 / 255.0f, 244 / 255.0f, 214 / 255.0f, 1};

// Segments, levels before the stage and the counter's total, by stage 1 to 4.
struct StageSpan {
    int segments, base, total;
};
// Each base is the total of the stage before it: 15, then 15 + 20 = 35, 35 + 30 = 65 and 65 + 95 =
// 160. A change to one stage's segments shifts every later row.
constexpr StageSpan STAGES[STAGE_COUNT] = {{15, 0, 15}, {20, 15, 35}, {30, 35, 65}, {95, 65, 160}};

// A commander upgrade costs 500 a level on top of 1500.
constexpr int UPGRADE_BASE_PRICE = 1500;
// At upgrade level 3 the price is 1500 + 3 * 500 = 3000.
constexpr int UPGRADE_PRICE_STEP = 500;

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto p = o.Lock()) p->SetActive(on);
}
bool ActiveInScene(const engine::Ref<engine::GameObject>& o) {
    auto p = o.Lock();
    return p && p->ActiveInHierarchy();
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (auto b = button.Lock()) b->interactable = on;
}
// The % operator keeps the sign of the dividend: -5 % 20 is -5, which becomes 15 here.
// StageProgressOf needs this for a level that lies below its stage's base.
int Modulo(int value, int divisor) {
    int r = value % divisor;
    return r < 0 ? r + divisor : r;
}
}  // namespace

void UIMenu::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("level", level);
    r.Field("levelCounter", levelCounter);
    r.Field("price", price);
    r.Field("play", play);
    r.Field("horde", horde);
    r.Field("upgrade", upgrade);
    r.Field("randomUnlock", randomUnlock);
    r.Field("randomUnlockTutorial", randomUnlockTutorial);
    r.Refs("armyBase", armyBase);
    r.Field("buyTroop", buyTroop);
    r.Field("shop", shop);
    r.Field("currArea", currArea);
    r.Field("nextArea", nextArea);
    r.Values("areaSpr", areaSpr);
    r.Refs("currentStageBar", currentStageBar);
    r.Field("notif", notif);
    r.Field("notifDaily", notifDaily);
    r.Field("notifUpgrade", notifUpgrade);
    r.Field("notifSelectTroop", notifSelectTroop);
    r.Field("rosterFull", rosterFull);
    r.Field("tutorial", tutorial);
    r.Field("tutorialMerge", tutorialMerge);
    r.Field("tutorialBase", tutorialBase);
    r.Field("waveBar", waveBar);
    r.Property<int>("RandomUnlockPrice", [this] { return RandomUnlockPrice(); });
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("StageCounterUpdate", [this] { StageCounterUpdate(); });
    r.Method("Play", [this] { Play(); });
    r.Method("Horde", [this] { Horde(); });
    r.Method("Upgrade", [this] { Upgrade(); });
    r.Method("ArmyBase", [this] { ArmyBase(); });
    r.Method("BuyTroop", [this] { BuyTroop(); });
    r.Method("Shop", [this] { Shop(); });
    r.Method("RandomUnlock", [this] { RandomUnlock(); });
}

void UIMenu::Start() {
    anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    // A button missing from the scene is skipped, so the rest are still bound.
    auto bind = [](const engine::Ref<engine::Button>& button, std::function<void()> handler) {
        if (auto b = button.Lock()) b->AddListener(std::move(handler));
    };
    bind(play, [this] { Play(); });
    bind(horde, [this] { Horde(); });
    bind(upgrade, [this] { Upgrade(); });
    for (auto& base : armyBase) bind(base, [this] { ArmyBase(); });
    bind(randomUnlock, [this] { RandomUnlock(); });
    bind(randomUnlockTutorial, [this] { RandomUnlock(); });
    bind(buyTroop, [this] { BuyTroop(); });
    bind(shop, [this] { Shop(); });
    // Gives a tap on a locked button an answer: the note that names the wave which opens it. The
    // waves are the same constants RefreshButtons locks by, so note and lock agree. `wave` is
    // captured by value because the listener outlives this call.
    auto locked = [](const engine::Ref<engine::Button>& button, int wave) {
        if (auto b = button.Lock()) b->AddLockedListener([wave] { LockedTap(wave); });
    };
    locked(horde, UnlockNote::HORDE_WAVE);
    // Only the first base button is locked by wave, here and in RefreshButtons.
    if (!armyBase.empty()) locked(armyBase[0], UnlockNote::BASE_WAVE);
}

void UIMenu::LockedTap(int wave) {
    TapFeedback::Tap(SFX::DECLINE);
    FeedbackOverlay::Note(UnlockNote::AtWave(wave));
}

bool UIMenu::OnMessage(std::string_view name, const std::any&) {
    // Other messages are reported as not handled.
    if (name != "AnimationDone") return false;
    AnimationDone();
    return true;
}

void UIMenu::AnimationDone() {
    // With its animator off, the menu is no longer driven by the animation once that has ended.
    if (auto a = anim.Lock()) a->SetEnabled(false);
}

int UIMenu::RandomUnlockPrice() const { return RandomUnlockPriceNow(); }

// Needs no menu object, so the static RandomRecruit can use it too. The price grows by one
// PRICE_STEP with each buy: after 3 buys it is 4 steps. With no GameManager it is the price of the
// first buy.
int UIMenu::RandomUnlockPriceNow() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return PRICE_STEP;
    // A hostile save must not wrap the price into something cheap.
    int64_t value = static_cast<int64_t>(gm->TotalBuy()) * PRICE_STEP + PRICE_STEP;
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

// The strip is longer than its view: the markers and line pieces that would stick
// out past the view's ends are hidden rather than run off the screen.
void UIMenu::KeepStripInView(engine::RectTransform& strip) {
    // The strip's parent is the view. Both sides are compared in canvas coordinates, so the strip
    // must already stand at its new position.
    engine::GameObject* view = strip.Owner().GetTransform().Parent();
    const engine::RectTransform* viewRect = view ? engine::RectTransform::Of(*view) : nullptr;
    if (!viewRect) return;
    const engine::Rect inside = viewRect->CanvasRect();
    for (const auto& piece : strip.Owner().GetTransform().Children()) {
        const engine::RectTransform* rect = engine::RectTransform::Of(*piece);
        if (!rect) continue;
        const engine::Rect r = rect->CanvasRect();
        // The half unit of slack keeps a piece that is flush with the edge from vanishing through
        // rounding. Pieces back in view are switched on again by the same call.
        piece->SetActive(r.x >= inside.x - 0.5f && r.Max().x <= inside.Max().x + 0.5f);
    }
}

void UIMenu::EnableUI() {
    GameManager* gm = GameManager::Instance();
    // The helpers called below use GameManager::Instance() without a check of their own and rely
    // on this one.
    if (!gm) return;
    SetText(level, "WAVE " + std::to_string(gm->Level()));
    ShowTutorials();
    if (auto strip = waveBar.Lock()) {
        // The strip is moved first, because KeepStripInView measures where its pieces lie now.
        strip->anchoredPosition = {WaveBarX(gm->Level()), 0};
        KeepStripInView(*strip);
    }
    SetText(price, "$" + SuffixFormat::FormatWithSuffix(RandomUnlockPrice()));
    ShowStageArt();
    RefreshButtons();
    StageCounterUpdate();
}

void UIMenu::ShowTutorials() {
    GameManager& gm = *GameManager::Instance();
    Show(tutorial, gm.TutorialUpgrade());
    if (gm.Level() > 16) Show(tutorialBase, gm.TutorialBase());
    // The recruit tutorial carries its own recruit button, so it lasts one refresh.
    if (auto b = randomUnlock.Lock()) b->Owner().SetActive(!gm.TutorialUpgrade());
    // Cleared only after the overlay and the normal recruit button have both read it; the next
    // refresh then brings the button back.
    if (gm.TutorialUpgrade()) gm.SetTutorialUpgrade(false);
    // A merge needs two troops, so its tutorial waits for the second buy. Before that, on level 2,
    // the recruit overlay is shown for as long as the merge tutorial is pending, which overrides
    // the choice made above.
    if (gm.TotalBuy() >= 2)
        ShowMergeTutorial(gm);
    else if (gm.Level() == 2)
        Show(tutorial, gm.TutorialMerge());
}

// While it shows, taps reach the board only, so it must never outlive its merge:
// a merge ends it, and a board with no two equal troops left steps it back to
// pending, to be offered again once a merge is possible.
void UIMenu::ShowMergeTutorial(GameManager& gm) {
    UIManager* ui = UIManager::Instance();
    auto raycaster = ui ? ui->graphicRaycaster.Lock() : nullptr;
    TileManager* board = TileManager::Instance();
    const bool mergePossible = board && board->HasMergeablePair();
    // An overlay on screen together with a disabled raycaster means that the tutorial is running
    // and no merge has been made yet.
    if (ActiveInScene(tutorialMerge) && raycaster && !raycaster->Enabled()) {
        if (mergePossible) return;  // a troop moved: the merge is still there to make
        raycaster->SetEnabled(true);
        Show(tutorialMerge, false);
        // Pending again: a later refresh offers the tutorial once two equal troops stand on the
        // board.
        gm.SetTutorialMerge(true);
        return;
    }
    // Pending and still early enough. Without a pair the flag stays set, so the offer is only put
    // off.
    if (gm.TutorialMerge() && gm.Level() <= 2) {
        if (!mergePossible) {
            Show(tutorialMerge, false);
            return;
        }
        // The first merge switches the raycaster back on.
        if (raycaster) raycaster->SetEnabled(false);
        Show(tutorialMerge, true);
        // From pending to running; from now on the overlay and the raycaster carry the state, not
        // the flag.
        gm.SetTutorialMerge(false);
        return;
    }
    // Past level 2 a tutorial that was never shown is dropped for good.
    if (gm.TutorialMerge()) gm.SetTutorialMerge(false);
    Show(tutorialMerge, false);
}

void UIMenu::ShowStageArt() {
    GameManager& gm = *GameManager::Instance();
    const int stage = gm.TempLevel();
    const int count = static_cast<int>(areaSpr.size());
    if (stage >= 1 && stage <= count) {
        if (auto image = currArea.Lock()) image->sprite = areaSpr[stage - 1];
        // Stages count from 1 and sprites from 0, so the stage number itself is the index of the
        // next area: stage 2 shows sprites 1 and 2. After stage 4 the next area is the first
        // again.
        const int next = stage == STAGE_COUNT ? 0 : stage;
        if (auto image = nextArea.Lock(); image && next < count) image->sprite = areaSpr[next];
    }
    engine::SceneLighting& lighting = GetWorld().Services().lighting;
    lighting.lightColor = MENU_LIGHT;
    if (stage == 1) {
        lighting.fogEnabled = false;
        return;
    }
    lighting.fogEnabled = true;
    // A stage without a colour keeps the fog colour set before and logs a warning.
    if (stage >= 1 && stage <= static_cast<int>(gm.fogColor.size()))
        lighting.fogColor = gm.fogColor[stage - 1];
    else
        engine::Log::Warning("UIMenu: no fog colour for stage " + std::to_string(stage));
}

void UIMenu::RefreshButtons() {
    GameManager& gm = *GameManager::Instance();
    const bool room = gm.CanSummonCharacter();
    Show(rosterFull, !room);
    // Both a free place and the money are needed; rosterFull above tells the player when the place
    // is what is missing.
    SetInteractable(randomUnlock, room && gm.Money() >= RandomUnlockPrice());
    Show(notifUpgrade, UpgradeAffordable());
    SetInteractable(horde, UnlockNote::Opened(gm.Level(), UnlockNote::HORDE_WAVE));
    if (!armyBase.empty()) SetInteractable(armyBase[0], UnlockNote::Opened(gm.Level(), UnlockNote::BASE_WAVE));
}

// True if at least one of the three commander upgrades is below its maximum and within the
// player's money. The cost is worked out in 64 bits, so a huge level cannot overflow it into a low
// price.
bool UIMenu::UpgradeAffordable() const {
    const GameManager& gm = *GameManager::Instance();
    auto affordable = [&gm](int levelOf, int maximum) {
        int64_t cost = static_cast<int64_t>(UPGRADE_PRICE_STEP) * levelOf + UPGRADE_BASE_PRICE;
        return gm.Money() >= cost && levelOf < maximum;
    };
    return affordable(gm.TempDmgUpgrade(), gm.TempDmgMaxUpgrade()) ||
           affordable(gm.TempRldUpgrade(), gm.TempRldMaxUpgrade()) ||
           affordable(gm.TempBltUpgrade(), gm.TempBltMaxUpgrade());
}

float UIMenu::WaveBarX(int level) {
    // One marker per fifteen levels; the strip ends before the last stage.
    if (level < LAST_STAGED_LEVEL) {
        constexpr float MARKERS[] = {-107, -315, -525, -731, -939, -1147};
        if (level < 1) return MARKERS[0];
        // Levels 1 to 15 give marker 0 and 16 to 30 marker 1; level 46 gives 45 / 15 = 3 and so
        // -731. From level 91 on the index is 6 or more, past the table, and the strip rests at
        // its end.
        const int marker = (level - 1) / 15;
        return marker < 6 ? MARKERS[marker] : -1221;
    }
    // The strip starts over after the staged levels: level 175 gives 15 and the first marker, 176
    // gives 16 and the second, and 200 gives 40 and the fixed last position.
    const int r = level % LAST_STAGED_LEVEL;
    if (r <= 15) return -107;
    if (r <= 30) return -315;
    return -450;
}

std::optional<UIMenu::StageProgress> UIMenu::StageProgressOf(int level, int tempLevel) {
    const std::string wave = std::to_string(level);
    if (level > LAST_STAGED_LEVEL) {
        // Rounds the level up to a multiple of ENDLESS_SEGMENTS, and a level that is a multiple is
        // its own total. The sum is done in 64 bits so that it cannot overflow near the largest
        // int.
        const int64_t total =
            (static_cast<int64_t>(level) + ENDLESS_SEGMENTS - 1) / ENDLESS_SEGMENTS * ENDLESS_SEGMENTS;
        const int lit = level % ENDLESS_SEGMENTS;
        return StageProgress{ENDLESS_SEGMENTS, lit == 0 ? ENDLESS_SEGMENTS : lit, wave + "/" + std::to_string(total)};
    }
    // No stage, no progress; StageCounterUpdate then empties the bar and leaves the counter text
    // as it was.
    if (tempLevel < 1 || tempLevel > STAGE_COUNT) return std::nullopt;
    const StageSpan& span = STAGES[tempLevel - 1];
    // Level 20 in stage 2 gives (20 - 15) % 20 = 5 lit of 20 and the text "20/35". Level 35 gives
    // 0, which means a finished stage, so all 20 are lit.
    const int lit = Modulo(level - span.base, span.segments);
    return StageProgress{span.segments, lit == 0 ? span.segments : lit, wave + "/" + std::to_string(span.total)};
}

void UIMenu::StageCounterUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    std::optional<StageProgress> progress = StageProgressOf(gm->Level(), gm->TempLevel());
    if (!progress) {
        ShowSegments(0, 0);
        return;
    }
    SetText(levelCounter, "WAVE " + progress->counter);
    ShowSegments(progress->segments, progress->lit);
}

// Shows `frames` frames and lights the first `lit` segments. Each entry of currentStageBar is the
// lit part, and its parent is the frame around it. When more are wanted than exist, those that
// exist are still laid out and a warning is logged.
void UIMenu::ShowSegments(int frames, int lit) {
    const int count = static_cast<int>(currentStageBar.size());
    if (frames > count)
        engine::Log::Warning("UIMenu: the stage bar has " + std::to_string(count) + " segments, " +
                             std::to_string(frames) + " wanted");
    for (int i = 0; i < count; i++) {
        auto segment = currentStageBar[i].Lock();
        if (!segment) continue;
        engine::GameObject* frame = segment->GetTransform().Parent();
        // Only the frames in use are shown, so they share the bar's width between them.
        if (auto* rect = frame ? engine::RectTransform::Of(*frame) : nullptr; rect && i < frames) {
            // With 20 frames, frame 5 spans 0.25 to 0.30 of the width. The test i < frames also
            // keeps a frame count of 0 from reaching this division.
            rect->anchorMin = {static_cast<float>(i) / frames, 0};
            rect->anchorMax = {static_cast<float>(i + 1) / frames, 1};
        }
        if (frame) frame->SetActive(i < frames);
        segment->SetActive(i < lit);
    }
}

void UIMenu::RandomUnlock() {
    RandomRecruit([this] {
        // Hidden before the refresh, so that ShowTutorials has the last word on whether it comes
        // back.
        if (ActiveInScene(tutorial)) Show(tutorial, false);
        EnableUI();
    });
}

// The purchase itself, apart from any one menu: the caller passes in how its own screen is
// refreshed. If the buy is refused, the tap is still heard, but no event is sent and nothing is
// redrawn.
void UIMenu::RandomRecruit(const std::function<void()>& refreshMenu) {
    TapFeedback::Tap(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->BuyCharacter(-1, RandomUnlockPriceNow())) return;
    GameEvents::ButtonClick(ButtonName::RANDOM_UNIT);
    refreshMenu();
    gm->CheckTile();
}

// The common path of the plain menu buttons. UIState defers the change, so this menu is still
// showing when the handler returns.
void UIMenu::Navigate(const char* buttonName, UISTATE state) {
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(buttonName);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state);
}

void UIMenu::ArmyBase() { Navigate(ButtonName::ARMY_BASE, UISTATE::BASE); }
void UIMenu::Shop() { Navigate(ButtonName::SHOP, UISTATE::SHOP); }
void UIMenu::Horde() { Navigate(ButtonName::HORDE, UISTATE::MENU_HORDE); }
void UIMenu::Upgrade() { Navigate(ButtonName::UPGRADE, UISTATE::UPGRADE); }

void UIMenu::BuyTroop() {
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(ButtonName::BUY_TROOP);
    // Opening the troop purchase counts as having seen its badge, so the badge goes out before the
    // change is asked for.
    Show(notifSelectTroop, false);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::BUY_TROOP);
}

void UIMenu::Play() {
    dictionary.clear();
    TapFeedback::Tap(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    // Read once, before the round starts, so that the dictionary and the level-start event carry
    // the same level; without a GameManager it counts as 1.
    const int levelNow = gm ? gm->Level() : 1;
    dictionary["level"] = std::to_string(levelNow);
    GameEvents::LevelStart(levelNow);
    GameEvents::ButtonClick(ButtonName::PLAY_NORMAL);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(true);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::INGAME);
    if (gm) gm->StartRound();  // the level starts at once; the HUD follows with the deferred state
}

}  // namespace game
