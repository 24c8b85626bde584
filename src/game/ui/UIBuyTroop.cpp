/*
 * Fills the recruit screen and sells the selected troop. The member type holds the selected card
 * id, from which the texts, picture, bars and 3D preview are looked up; price, open cards and the
 * cover over the buy button come from GameManager. Refresh repaints everything but the preview,
 * and EnableUI adds that. SelectTroop changes the selection, and BuyTroop closes the screen only
 * after a successful purchase.
 */
#include "game/ui/UIBuyTroop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Roster.h"
#include "game/board/TroopPreview.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/ui/AutoAnchoring.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UnlockNote.h"

namespace game {
namespace {
constexpr const char* PRICE_PREFIX = "recruit: <sprite=19>";
constexpr const char* NO_MONEY = "NEED MORE <sprite=19>";
constexpr const char* NO_TILE = "BOARD FULL";

bool IsCard(int id) { return id >= 0 && id < UIBuyTroop::CARD_COUNT; }

// Pointer to the entry, or null when the index is outside the list, so a short or unfilled list
// leaves a picture unchanged instead of being read past its end.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}

// A rating of 4 fills 4 / 5 = 0.8 of the bar. A missing unit or rating gives an empty bar, and
// values beyond 0 to 5 are clamped.
float BarValue(const UnitDescription* unit, size_t rating) {
    if (!unit || rating >= unit->unitStar.size()) return 0;
    return std::clamp(static_cast<float>(unit->unitStar[rating]) / UIBuyTroop::STAR_SCALE, 0.0f, 1.0f);
}

UIManager* UI() { return UIManager::Instance(); }
}  // namespace

// Walks the types in order and opens their cards tier by tier. A latest value of 3 for type 0
// opens ids 0, 6 and 12 and raises the count from -1 to 2. A value of 0 still opens the first
// card, and a negative one opens none.
UIBuyTroop::Cards UIBuyTroop::OpenCards(int level, const std::array<int, TYPE_COUNT>& latest) {
    Cards cards;
    for (int t = 0; t < TYPE_COUNT; t++) {
        // Stops at the first type not yet reached, which relies on unlock levels that do not fall
        // from one type to the next.
        if (level < TROOP_UNLOCK_LEVEL[static_cast<size_t>(t)]) break;  // all six from level 15
        const int tiers = latest[static_cast<size_t>(t)];
        if (tiers >= 0) {
            cards.shown[static_cast<size_t>(t)] = true;
            cards.totalUnlocked++;
        }
        // Row 0 is counted above; a hostile value past tier 5 has no cards.
        for (int k = 0; k < std::min(tiers, TIER_COUNT); k++) {
            cards.shown[static_cast<size_t>(t + TYPE_COUNT * k)] = true;
            // The card for k = 0 was already counted before the loop; counting it again would make
            // the strip too wide.
            if (k != 0) cards.totalUnlocked++;
        }
    }
    return cards;
}

// For three cards totalUnlocked is 2, which gives 8 x 2 - 8 + 122.33 x 3 = 374.99.
float UIBuyTroop::StripWidth(int totalUnlocked) {
    const float t = static_cast<float>(totalUnlocked);
    return CARD_SPACING * t - CARD_SPACING + CARD_WIDTH * (t + 1);
}

int UIBuyTroop::UnlockPrice(int totalBuy) {
    // A hostile save must not wrap the price into something cheap.
    const int64_t value = int64_t{totalBuy} * PRICE_STEP + PRICE_STEP;
    // Five troops bought make the next one cost 2400; a negative result becomes 0.
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

int UIBuyTroop::UnlockPrice() const {
    GameManager* gm = GameManager::Instance();
    return UnlockPrice(gm ? gm->TotalBuy() : 0);
}

void UIBuyTroop::Reflect(engine::Reflector& r) {
    r.Field("buyTroop", buyTroop);
    r.Field("close", close);
    r.Refs("selectTroop", selectTroop);
    r.Refs("lockedCard", lockedCard);
    r.Field("price", price);
    r.Field("name", name);
    r.Field("description", description);
    r.Field("unitContent", unitContent);
    r.Field("dmgFill", dmgFill);
    r.Field("rangeFill", rangeFill);
    r.Field("rateFill", rateFill);
    r.Refs("selectTroopImg", selectTroopImg);
    r.Values("selectTroopSpr", selectTroopSpr);
    r.Field("troopImg", troopImg);
    r.Values("troopSpr", troopSpr);
    r.Field("disableRecruit", disableRecruit);
    r.Field("disableReason", disableReason);
    r.Field("type", type);
    r.Field("totalUnlocked", totalUnlocked);
    r.Property<int>("UnlockPrice", [this] { return UnlockPrice(); });
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("BuyTroop", [this] { BuyTroop(); });
    r.Method("Close", [this] { Close(); });
}

void UIBuyTroop::Start() {
    // The position in the list is the card id, so a slot without a button is skipped but still
    // keeps its number. Each listener captures its own copy of the id.
    for (int id = 0; id < static_cast<int>(selectTroop.size()); id++)
        if (auto card = selectTroop[static_cast<size_t>(id)].Lock()) card->AddListener([this, id] { SelectTroop(id); });
    for (int id = 0; id < static_cast<int>(lockedCard.size()); id++)
        if (auto slot = lockedCard[static_cast<size_t>(id)].Lock()) slot->AddListener([this, id] { LockedCard(id); });
    if (auto b = buyTroop.Lock()) b->AddListener([this] { BuyTroop(); });
    if (auto b = close.Lock()) b->AddListener([this] { Close(); });
}

void UIBuyTroop::LockedCard(int id) {
    TapFeedback::Tap(SFX::DECLINE);
    if (GameManager* gm = GameManager::Instance()) FeedbackOverlay::Note(UnlockNote::ForCard(id, gm->Level()));
}

void UIBuyTroop::EnableUI() {
    Refresh();
    ShowPreview();
}

// Checks the manager once for ShowCards and ShowCover, which dereference it without a test of
// their own. ShowCards must run before the strip is sized, because it sets totalUnlocked.
void UIBuyTroop::Refresh() {
    if (!GameManager::Instance()) return;
    SetText(price, PRICE_PREFIX + SuffixFormat::FormatWithSuffix(UnlockPrice()));
    ShowCards();
    SetBars(false);
    ShowCover();
    ShowSelected();
    if (auto strip = unitContent.Lock()) {
        // The width comes first, so that the anchors are then worked out from the final size.
        game::AutoAnchoring::SetWidthWithCurrentAnchors(*strip, StripWidth(totalUnlocked));
        AutoAnchoring(*strip);
    }
}

void UIBuyTroop::ShowCards() {
    const GameManager& gm = *GameManager::Instance();
    std::array<int, TYPE_COUNT> latest{};
    for (int t = 0; t < TYPE_COUNT; t++) latest[static_cast<size_t>(t)] = Roster::LatestTier(gm, t);
    const Cards cards = OpenCards(gm.Level(), latest);
    totalUnlocked = cards.totalUnlocked;
    // IsCard is tested before the array is read, so buttons beyond card 29 are hidden rather than
    // looked up.
    for (int id = 0; id < static_cast<int>(selectTroop.size()); id++)
        if (auto card = selectTroop[static_cast<size_t>(id)].Lock())
            card->Owner().SetActive(IsCard(id) && cards.shown[static_cast<size_t>(id)]);
}

// Lack of money is named before a full board when both apply. The reason text is left as it was
// when nothing blocks, since the cover is hidden then.
void UIBuyTroop::ShowCover() {
    GameManager& gm = *GameManager::Instance();
    const bool poor = gm.Money() < UnlockPrice();
    const bool blocked = poor || !gm.CanSummonCharacter();
    if (auto cover = disableRecruit.Lock()) cover->SetActive(blocked);
    if (blocked) SetText(disableReason, poor ? NO_MONEY : NO_TILE);
}

void UIBuyTroop::ShowSelected() {
    const UnitDescription* unit = Description(type);
    SetText(name, unit ? unit->name : "");
    SetText(description, unit ? unit->description : "");
    // Only marks the new card; SelectTroop has to clear the old one while type still names it.
    PaintCard(type, true);
    if (auto image = troopImg.Lock())
        if (const std::string* sprite = At(troopSpr, type)) image->sprite = *sprite;
}

void UIBuyTroop::ShowPreview() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !IsCard(type)) return;
    // Splits the id back into type and tier: card 14 is type 14 % 6 = 2 and tier 14 / 6 + 1 = 3.
    if (auto rig = gm->troopPreview.Lock()) rig->SetTroop(type % TYPE_COUNT, type / TYPE_COUNT + 1);
}

// Sprite and tint are looked up separately, so either list may lack the entry and the other still
// applies.
void UIBuyTroop::PaintCard(int id, bool selected) {
    const engine::Ref<engine::Image>* card = At(selectTroopImg, id);
    auto image = card ? card->Lock() : nullptr;
    if (!image) return;
    const int look = selected ? 1 : 0;
    if (const std::string* sprite = At(selectTroopSpr, look)) image->sprite = *sprite;
    if (const engine::Color* tint = At(selectTroopTint, look)) image->color = *tint;
}

// Logs on every miss, so selecting a card without a description warns twice, once for the texts
// and once for the bars.
const UnitDescription* UIBuyTroop::Description(int id) const {
    const UnitDescription* unit = At(unitDescription, id);
    if (!unit) engine::Log::Warning("UIBuyTroop: no description for card " + std::to_string(id));
    return unit;
}

void UIBuyTroop::SetBars(bool animate) {
    const UnitDescription* unit = Description(type);
    // The order must match unitStar: damage, range, fire rate.
    const engine::Ref<engine::Image>* bars[] = {&dmgFill, &rangeFill, &rateFill};
    for (size_t i = 0; i < 3; i++) {
        auto bar = bars[i]->Lock();
        if (!bar) continue;
        // A bar still moving from the last selection would go on writing its old target over the
        // new value.
        GetWorld().Tweens().Kill(bar.get());
        const float value = BarValue(unit, i);
        if (!animate) {
            bar->fillAmount = value;
            continue;
        }
        engine::Image* image = bar.get();
        // Starts at the present fill, so going from a rating of 2 to 5 grows the bar from 0.4 to
        // 1.0.
        engine::tween::Float(
            *bars[i], [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, value,
            BAR_SECONDS);
    }
}

// An unknown id leaves the current selection and its paint untouched.
void UIBuyTroop::SelectTroop(int id) {
    TapFeedback::Tap(SFX::ACCEPT);
    if (!IsCard(id)) {
        engine::Log::Warning("UIBuyTroop: no card " + std::to_string(id));
        return;
    }
    // Has to come before type changes, or the old card would keep its selected look.
    PaintCard(type, false);
    type = id;
    ShowSelected();
    SetBars(true);
    ShowPreview();
}

void UIBuyTroop::BuyTroop() {
    TapFeedback::Tap(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->BuyCharacter(type, UnlockPrice())) return;  // short of money or no free tile: nothing is paid
    // The popup a first summon may have asked for keeps its own model in the preview.
    Refresh();
    // Reached only after a purchase; a refused one returns above and leaves the screen open.
    if (UIManager* ui = UI()) ui->CloseUpgrade();
}

void UIBuyTroop::Close() {
    TapFeedback::Tap(SFX::ACCEPT);
    if (UIManager* ui = UI()) ui->CloseUpgrade();
}

void UIBuyTroop::AutoAnchoring(engine::RectTransform& r) { game::AutoAnchoring::Apply(r); }

}  // namespace game
