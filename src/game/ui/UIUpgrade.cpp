/*
 * Lets the player spend coins on damage, reload and bullet levels for a commander and pick the one
 * to equip. Start wires the buttons, and EnableUI must run on each opening, because it sets
 * skinID, the browsed commander that the rest of the screen works from. Browsing and buying both
 * end in UpdateUpgrade, which reloads the temp fields from the game manager and redraws every row,
 * so the display follows the stored levels. Close loads the same fields once more, for the
 * equipped commander, and hands them to the game manager for combat.
 */
#include "game/ui/UIUpgrade.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/Chars.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/board/BoardCamera.h"
#include "game/combat/LevelController.h"
#include "game/core/ClampToInt.h"
#include "game/core/GameManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
// Where the camera looks while the screen is open, and where the menus keep it.
constexpr engine::Vec3 UPGRADE_CAMERA_POSITION{9, 15, -12};
constexpr engine::Vec3 UPGRADE_CAMERA_EULER{45, 0, 0};
// Shared by the move and the turn, so both finish together.
constexpr float CAMERA_SECONDS = 1;
// The portrait camera stands in front of the commander, a little above its chest.
constexpr engine::Vec3 PORTRAIT_EYE{0, 2.0f, 6.3f};
// Both portrait points are in the tower's local space; PlacePortraitCamera turns them into world
// positions.
constexpr engine::Vec3 PORTRAIT_AIM{0, 1.15f, 0};

constexpr const char* COIN_TAG = "<sprite=19>";

using Getter = int (GameManager::*)() const;
using Setter = void (GameManager::*)(int);
// One row per commander index, one column per stat (damage, reload, bullet).
constexpr Getter LEVEL_GETTERS[UIUpgrade::COMMANDER_COUNT][3] = {
    {&GameManager::UpgradeDamage, &GameManager::UpgradeReload, &GameManager::UpgradeBullet},
    {&GameManager::UpgradeDamageION, &GameManager::UpgradeReloadION, &GameManager::UpgradeBulletION},
    {&GameManager::UpgradeDamageAgent, &GameManager::UpgradeReloadAgent, &GameManager::UpgradeBulletAgent},
    {&GameManager::UpgradeDamageVIP, &GameManager::UpgradeReloadVIP, &GameManager::UpgradeBulletVIP},
};
// Must keep the rows and columns of LEVEL_GETTERS: Buy reads a level through one table and writes
// it back through the other with the same indices.
constexpr Setter LEVEL_SETTERS[UIUpgrade::COMMANDER_COUNT][3] = {
    {&GameManager::SetUpgradeDamage, &GameManager::SetUpgradeReload, &GameManager::SetUpgradeBullet},
    {&GameManager::SetUpgradeDamageION, &GameManager::SetUpgradeReloadION, &GameManager::SetUpgradeBulletION},
    {&GameManager::SetUpgradeDamageAgent, &GameManager::SetUpgradeReloadAgent, &GameManager::SetUpgradeBulletAgent},
    {&GameManager::SetUpgradeDamageVIP, &GameManager::SetUpgradeReloadVIP, &GameManager::SetUpgradeBulletVIP},
};
// Indexed by the value of STAT, like the columns of the two tables above.
constexpr const char* BUTTON_NAMES[3] = {ButtonName::UPGRADE_DAMAGE, ButtonName::UPGRADE_RELOAD,
                                         ButtonName::UPGRADE_BULLET};

// Guards every index into the tables above; a skin outside 0..3 would read past their rows.
bool IsCommander(int skin) { return skin >= 0 && skin < UIUpgrade::COMMANDER_COUNT; }

// A hostile save must not wrap a price or an effect into something small.

// Never below 0: a broken negative level must not pay the player for buying.
int Price(int level) { return std::max(0, ClampToInt(int64_t{UIUpgrade::PRICE_STEP} * level + UIUpgrade::PRICE_BASE)); }

// A reference that no longer resolves is skipped, here and in the helpers below, so a layout
// lacking one part still shows the others.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto p = o.Lock()) p->SetActive(on);
}
// Switches the button's whole object on or off; greying a button out goes through interactable in
// ShowRow instead.
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (auto p = b.Lock()) p->Owner().SetActive(on);
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (auto b = button.Lock()) b->AddListener(std::move(handler));
}
}  // namespace

// Any index other than the flamethrower's gets the common maxima, so no range check is needed
// here.
UIUpgrade::Levels UIUpgrade::MaxLevels(int skin) {
    return skin == FLAMETHROWER_COMMANDER ? Levels{16, 25, 21} : Levels{26, 25, 11};
}

UIUpgrade::Levels UIUpgrade::LevelsOf(const GameManager& gm, int skin) {
    const Getter* row = LEVEL_GETTERS[IsCommander(skin) ? skin : 0];
    return {(gm.*row[0])(), (gm.*row[1])(), (gm.*row[2])()};
}

// All three stats share one price curve: level 1 costs 500 x 1 + 1500 = 2000 to raise, level 2
// costs 2500.
int UIUpgrade::UpgradeDamagePrice(int level) { return Price(level); }
int UIUpgrade::UpgradeReloadPrice(int level) { return Price(level); }
int UIUpgrade::UpgradeBulletPrice(int level) { return Price(level); }

float UIUpgrade::Round(float value, int digits) {
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    const float scaled = value * scale;
    float whole = 0;
    const float fraction = std::modf(scaled, &whole);
    float rounded = 0;
    // Only an exact half of the scaled float counts as a tie. modf cuts toward zero, so with 0
    // digits 2.5 has the even whole 2 and stays 2, while 3.5 moves on to 4 and -3.5 to -4.
    if (fraction == 0.5f || fraction == -0.5f) {
        const bool even = std::fmod(whole, 2.0f) == 0;
        rounded = even ? whole : whole + (scaled > 0 ? 1.0f : -1.0f);
    } else {
        rounded = scaled >= 0 ? std::floor(scaled + 0.5f) : std::ceil(scaled - 0.5f);
    }
    return rounded / scale;
}

// Level 1 gives 30, or 5 for the flamethrower commander. The sum is done in 64 bits so that a huge
// stored level is clamped instead of overflowing.
std::string UIUpgrade::DamageEffect(int skin, int level) {
    const int64_t l = level;
    return std::to_string(ClampToInt(skin == FLAMETHROWER_COMMANDER ? 3 * l + 2 : 2 * l + 28));
}

// Each level takes 0.05 s off: level 1 reads "2S", level 2 "1.95S" and level 25 "0.8S". Without
// the rounding, ShortDecimal would print the stray digits that float arithmetic leaves behind.
std::string UIUpgrade::ReloadEffect(int level) {
    // Single precision on purpose: the labels must read as the commander's own reload time.
    const float seconds = 2.05f - 0.05f * static_cast<float>(level);
    return ShortDecimal(Round(seconds, 2)) + "S";
}

// Level 1 gives 10, or 50 for the flamethrower commander, whose rounds grow by two a level instead
// of one.
std::string UIUpgrade::BulletEffect(int skin, int level) {
    const int64_t l = level;
    return std::to_string(ClampToInt(skin == FLAMETHROWER_COMMANDER ? 2 * l + 48 : l + 9));
}

std::string UIUpgrade::ShortDecimal(float value) {
    char buffer[32];
    auto [end, ec] = engine::FormatFloat(buffer, buffer + sizeof buffer, value);
    // The text is built from the range up to end, so nothing relies on a terminating zero in the
    // buffer; a failed conversion shows as a question mark.
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The strings are the names under which fields and methods are reached from outside, so renaming a
// member must leave its string alone. The private skinID and temp fields are registered too.
void UIUpgrade::Reflect(engine::Reflector& r) {
    r.Field("dmgPrice", dmgPrice);
    r.Field("rldPrice", rldPrice);
    r.Field("bltPrice", bltPrice);
    r.Field("dmgLvl1", dmgLvl1);
    r.Field("rldLvl1", rldLvl1);
    r.Field("bltLvl1", bltLvl1);
    r.Field("dmgEffect", dmgEffect);
    r.Field("rldEffect", rldEffect);
    r.Field("bltEffect", bltEffect);
    r.Field("UprDmg", UprDmg);
    r.Field("UprRld", UprRld);
    r.Field("UprBlt", UprBlt);
    r.Field("close", close);
    r.Field("next", next);
    r.Field("prev", prev);
    r.Field("equip", equip);
    r.Field("equipped", equipped);
    r.Field("dmgMax", dmgMax);
    r.Field("rldMax", rldMax);
    r.Field("bltMax", bltMax);
    r.Field("commanderName", commanderName);
    r.Values("commanderNames", commanderNames);
    r.Refs("pageDots", pageDots);
    r.Field("portraitCamera", portraitCamera);
    r.Field("skinID", skinID);
    r.Field("tempDmg", tempDmg);
    r.Field("tempRld", tempRld);
    r.Field("tempCap", tempCap);
    r.Field("tempMaxDmg", tempMaxDmg);
    r.Field("tempMaxRld", tempMaxRld);
    r.Field("tempMaxCap", tempMaxCap);
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("UpdateUpgrade", [this] { UpdateUpgrade(); });
    r.Method("UpgradeDamage", [this] { UpgradeDamage(); });
    r.Method("UpgradeReload", [this] { UpgradeReload(); });
    r.Method("UpgradeBullet", [this] { UpgradeBullet(); });
    r.Method("Close", [this] { Close(); });
    r.Method("Next", [this] { Next(); });
    r.Method("Prev", [this] { Prev(); });
    r.Method("Equip", [this] { Equip(); });
}

void UIUpgrade::Start() {
    Bind(UprDmg, [this] { UpgradeDamage(); });
    Bind(UprRld, [this] { UpgradeReload(); });
    Bind(UprBlt, [this] { UpgradeBullet(); });
    Bind(close, [this] { Close(); });
    Bind(next, [this] { Next(); });
    Bind(prev, [this] { Prev(); });
    Bind(equip, [this] { Equip(); });
}

// Must run after the game manager exists; without one the screen keeps its previous state.
void UIUpgrade::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    skinID = gm->SkinUsed();
    // skinID indexes the level tables in Buy, so an unknown commander is replaced by 0 before
    // anything uses it.
    if (!IsCommander(skinID)) {
        engine::Log::Warning("UIUpgrade: the record's commander " + std::to_string(skinID) + " is unknown; showing 0");
        skinID = 0;
    }
    MoveCamera(UPGRADE_CAMERA_POSITION, UPGRADE_CAMERA_EULER);
    UpdateUpgrade();
    // The screen opens on the commander in use, so there is nothing to equip until the player
    // browses away.
    ShowButton(equip, false);
    Show(equipped, true);
}

// Dereferences the game manager unchecked, so callers must test for it first, as UpdateUpgrade and
// Close do. It takes the skin as a parameter because Close loads a commander other than the
// browsed one.
void UIUpgrade::LoadTrack(int skin) {
    GameManager& gm = *GameManager::Instance();
    const Levels levels = LevelsOf(gm, skin), maxima = MaxLevels(skin);
    tempDmg = levels.damage;
    tempRld = levels.reload;
    // tempCap holds the bullet level, and tempMaxCap its maximum.
    tempCap = levels.bullet;
    tempMaxDmg = maxima.damage;
    tempMaxRld = maxima.reload;
    tempMaxCap = maxima.bullet;
}

// LoadTrack has to come first, since the three rows are drawn from the temp fields it fills.
void UIUpgrade::UpdateUpgrade() {
    if (!GameManager::Instance()) return;
    LoadTrack(skinID);
    ShowRow({dmgLvl1, dmgEffect, dmgPrice, UprDmg, dmgMax}, tempDmg, tempMaxDmg, DamageEffect(skinID, tempDmg));
    ShowRow({rldLvl1, rldEffect, rldPrice, UprRld, rldMax}, tempRld, tempMaxRld, ReloadEffect(tempRld));
    ShowRow({bltLvl1, bltEffect, bltPrice, UprBlt, bltMax}, tempCap, tempMaxCap, BulletEffect(skinID, tempCap));
    ShowCommander();
    PlacePortraitCamera();
}

// Relies on the caller having checked the game manager. The price shown is that of the next level,
// and it stays visible at the maximum, where the marker appears and the button goes dead.
void UIUpgrade::ShowRow(const StatRow& row, int level, int maximum, const std::string& effect) const {
    const int price = Price(level);
    SetText(row.level, "lvl " + std::to_string(level));
    SetText(row.effect, effect);
    SetText(row.price, COIN_TAG + std::to_string(price));
    // Both conditions match the ones Buy tests: at level 3 the button needs 3000 coins and a
    // maximum above 3.
    if (auto b = row.button.Lock()) b->interactable = GameManager::Instance()->Money() >= price && level < maximum;
    Show(row.maxMarker, level >= maximum);
}

void UIUpgrade::ShowCommander() const {
    // With fewer names than commanders the label keeps its last text instead of reading past the
    // list.
    if (skinID < static_cast<int>(commanderNames.size())) SetText(commanderName, commanderNames[skinID]);
    for (int i = 0; i < static_cast<int>(pageDots.size()); i++)
        if (auto dot = pageDots[i].Lock()) dot->color = i == skinID ? dotOn : dotOff;
}

void UIUpgrade::UpgradeDamage() { Buy(STAT::DAMAGE); }
void UIUpgrade::UpgradeReload() { Buy(STAT::RELOAD); }
void UIUpgrade::UpgradeBullet() { Buy(STAT::BULLET); }

// One path for all three stats. The tap feedback comes before the checks, so a refused purchase
// still answers the finger.
void UIUpgrade::Buy(STAT stat) {
    TapFeedback::Tap(SFX::BUY);
    GameManager* gm = GameManager::Instance();
    if (!gm || !IsCommander(skinID)) return;
    const int column = static_cast<int>(stat);
    // Read afresh from the game manager rather than from the temp fields, so the check and the
    // price use the level stored at the moment of the tap.
    const int level = (gm->*LEVEL_GETTERS[skinID][column])();
    const Levels maxima = MaxLevels(skinID);
    const int maximum = stat == STAT::DAMAGE ? maxima.damage : stat == STAT::RELOAD ? maxima.reload : maxima.bullet;
    const int price = Price(level);
    // Repeats the test behind the button's state, because UpgradeDamage and its siblings are also
    // registered as methods and can be called without the button.
    if (gm->Money() < price || level >= maximum) return;
    GameEvents::ButtonClick(BUTTON_NAMES[column]);
    {
        engine::FlushGroup oneWrite(gm->GetWorld().Prefs());  // price and level in one write
        gm->Spend(price);
        (gm->*LEVEL_SETTERS[skinID][column])(level + 1);
    }
    // Runs after the write group has closed; the new balance may also disable the other two rows.
    UpdateUpgrade();
}

void UIUpgrade::Next() { Browse(1); }
void UIUpgrade::Prev() { Browse(-1); }

// Changes only what is shown and the model on the tower; the equipped commander stays as it is
// until Equip.
void UIUpgrade::Browse(int step) {
    TapFeedback::Tap(SFX::ACCEPT);
    // C++ keeps the sign of a negative remainder, so the count is added before the second modulo:
    // from 0, a step of -1 gives -1, then 3. From 3, a step of 1 gives 0.
    skinID = ((skinID + step) % COMMANDER_COUNT + COMMANDER_COUNT) % COMMANDER_COUNT;
    ShowEquipState();
    UpdateUpgrade();
    if (GameManager* gm = GameManager::Instance())
        if (auto level = gm->levelController.Lock()) level->ChangeCharacter(skinID);
}

// Exactly one of the marker and the equip button is meant to show; without a game manager it is
// the button.
void UIUpgrade::ShowEquipState() {
    GameManager* gm = GameManager::Instance();
    const bool inUse = gm && skinID == gm->SkinUsed();
    Show(equipped, inUse);
    ShowButton(equip, false);
    if (!inUse) ShowButton(equip, true);
}

// The tower needs no change here, because Browse has already put this commander on it.
void UIUpgrade::Equip() {
    TapFeedback::Tap(SFX::ACCEPT);
    ShowButton(equip, false);
    Show(equipped, true);
    if (GameManager* gm = GameManager::Instance()) gm->SetSkinUsed(skinID);
}

// Without a game manager the screen stays open, since there is nowhere to hand the levels to.
void UIUpgrade::Close() {
    TapFeedback::Tap(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The equipped commander, not the browsed one, goes into combat.
    LoadTrack(gm->SkinUsed());
    MoveCamera(BoardCamera::POSITION, BoardCamera::EULER);
    // Browsing may have left another commander on the tower, so the equipped one is put back
    // before its levels are handed over.
    if (auto level = gm->levelController.Lock()) level->ChangeCharacter(gm->SkinUsed());
    gm->SetTempDmgUpgrade(tempDmg);
    gm->SetTempRldUpgrade(tempRld);
    gm->SetTempBltUpgrade(tempCap);
    gm->SetTempDmgMaxUpgrade(tempMaxDmg);
    gm->SetTempRldMaxUpgrade(tempMaxRld);
    gm->SetTempBltMaxUpgrade(tempMaxCap);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUpgrade();
}

// Starts the glide and returns at once; callers carry on while the camera is still moving.
void UIUpgrade::MoveCamera(engine::Vec3 position, engine::Vec3 euler) const {
    GameManager* gm = GameManager::Instance();
    auto camera = gm ? gm->cam.Lock() : nullptr;
    if (!camera) return;
    engine::GameObject& object = camera->Owner();
    engine::tween::Move(object, position, CAMERA_SECONDS).SetEase(engine::EASE::LINEAR);
    engine::tween::Rotate(object, euler, CAMERA_SECONDS).SetEase(engine::EASE::LINEAR);
}

// Going through the tower's transform keeps the portrait in front of the commander when the tower
// is moved or turned. If the camera, level or tower is absent, the last placement stays.
void UIUpgrade::PlacePortraitCamera() const {
    auto eye = portraitCamera.Lock();
    GameManager* gm = GameManager::Instance();
    auto level = gm ? gm->levelController.Lock() : nullptr;
    auto tower = level ? level->playerTower.Lock() : nullptr;
    if (!eye || !tower) return;
    const engine::Transform& top = tower->GetTransform();
    eye->GetTransform().SetPosition(top.TransformPoint(PORTRAIT_EYE));
    eye->GetTransform().LookAt(top.TransformPoint(PORTRAIT_AIM));
}

}  // namespace game
