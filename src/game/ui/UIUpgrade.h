#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameManager;

// The commander screen: browse the four commanders, buy damage, reload and
// magazine levels for each of them, and choose the one on the tower. Combat
// reads the levels of the equipped commander from the snapshot this screen
// takes when it closes.
class UIUpgrade : public engine::Behaviour<UIUpgrade> {
public:
    static constexpr const char* TYPE_NAME = "UIUpgrade";
    static constexpr int COMMANDER_COUNT = 4;
    static constexpr int FLAMETHROWER_COMMANDER = 3;  // own maxima and effect formulas
    static constexpr int PRICE_BASE = 1500;
    static constexpr int PRICE_STEP = 500;

    // Damage, reload and bullet levels of one commander, or their maxima.
    struct Levels {
        int damage = 1;
        int reload = 1;
        int bullet = 1;
    };

    // 26/25/11; 16/25/21 for the flamethrower commander.
    static Levels MaxLevels(int skin);
    // The record's levels of commander `skin`; commander 0's for an index outside 0..3.
    static Levels LevelsOf(const GameManager& gm, int skin);
    // Price of the level after `level`: 500 x level + 1500, the same for every stat.
    static int UpgradeDamagePrice(int level);
    static int UpgradeReloadPrice(int level);
    static int UpgradeBulletPrice(int level);
    // `value` to `digits` decimals in single precision; an exact half goes to the even neighbour.
    static float Round(float value, int digits);
    // What a level gives, as the labels show it: "30", "1.95S", "10".
    static std::string DamageEffect(int skin, int level);
    static std::string ReloadEffect(int level);
    static std::string BulletEffect(int skin, int level);
    // The shortest decimal text that reads back as `value`: "1.5", never "1.50".
    static std::string ShortDecimal(float value);

    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // Opens on the equipped commander and moves the camera to the tower.
    void EnableUI();
    // Every label, button and marker from the record, for the browsed commander.
    void UpdateUpgrade();
    void UpgradeDamage();
    void UpgradeReload();
    void UpgradeBullet();
    // Takes the equipped commander's snapshot and returns to the menu underneath.
    void Close();
    void Next();
    void Prev();
    void Equip();

    engine::Ref<engine::Label> dmgPrice, rldPrice, bltPrice;
    engine::Ref<engine::Label> dmgLvl1, rldLvl1, bltLvl1;
    engine::Ref<engine::Label> dmgEffect, rldEffect, bltEffect;
    engine::Ref<engine::Button> UprDmg, UprRld, UprBlt;
    engine::Ref<engine::Button> close, next, prev, equip;
    engine::Ref<engine::GameObject> equipped;
    engine::Ref<engine::GameObject> dmgMax, rldMax, bltMax;
    // The browsed commander's name (one per index) and its dot among the four.
    engine::Ref<engine::Label> commanderName;
    std::vector<std::string> commanderNames;
    std::vector<engine::Ref<engine::Image>> pageDots;
    engine::Color dotOn{1, 1, 1, 1};
    engine::Color dotOff{1, 1, 1, 0.3f};
    // Frames the commander on the tower for the screen's portrait; placed on every refresh.
    engine::Ref<engine::GameObject> portraitCamera;

private:
    enum class STAT { DAMAGE = 0, RELOAD = 1, BULLET = 2 };
    struct StatRow {
        const engine::Ref<engine::Label>& level;
        const engine::Ref<engine::Label>& effect;
        const engine::Ref<engine::Label>& price;
        const engine::Ref<engine::Button>& button;
        const engine::Ref<engine::GameObject>& maxMarker;
    };

    void Buy(STAT stat);
    void LoadTrack(int skin);
    void ShowRow(const StatRow& row, int level, int maximum, const std::string& effect) const;
    void ShowCommander() const;
    void ShowEquipState();
    void Browse(int step);
    void PlacePortraitCamera() const;
    void MoveCamera(engine::Vec3 position, engine::Vec3 euler) const;

    int skinID = 0;
    int tempDmg = 1, tempRld = 1, tempCap = 1;
    int tempMaxDmg = 26, tempMaxRld = 25, tempMaxCap = 11;
};

}  // namespace game
