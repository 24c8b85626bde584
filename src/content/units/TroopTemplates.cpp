#include "content/units/TroopTemplates.h"

#include <array>
#include <cmath>
#include <string>

#include "content/Primitives.h"
#include "content/combat/WeaponValues.h"
#include "content/units/TroopLook.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/board/Character.h"
#include "game/board/TroopType.h"
#include "game/combat/GunWeapon.h"

namespace content {
namespace {
using engine::GameObject;
using engine::Vec3;
using P = Primitives;

constexpr float PI = 3.14159265f;
// Stars read at the board camera's distance: each about a third of a tile
// across, on a dark plate that keeps them clear of the grass and the tiles.
constexpr float STAR_SPACING = 1.45f;
constexpr std::array<float, 3> STAR_X = {0, -STAR_SPACING, STAR_SPACING};
// Above the head and clear of it from the board camera, which looks down from
// behind: the helmet, the raised grenade and the tanks' domes stay in sight.
constexpr float STAR_LIFT = 1.6f;
constexpr float STAR_SCALE = 2.8f;
constexpr float PLATE_SCALE = 1.3f;  // of the star
constexpr engine::Color PLATE_COLOR{0.08f, 0.09f, 0.12f, 0.8f};
constexpr float RECOIL = 0.12f;
const std::array<std::string, 5> STAR_SPRITES = {"star_bronze", "star_silver", "star_gold", "star_platinum",
                                                 "star_diamond"};

bool FiresByEvent(int type) { return type != static_cast<int>(game::TROOP_TYPE::FLAMETHROWER); }
bool HasTracer(int type) {
    return type == static_cast<int>(game::TROOP_TYPE::GUNNER) || type == static_cast<int>(game::TROOP_TYPE::SNIPER) ||
           type == static_cast<int>(game::TROOP_TYPE::TECHNICIAN);
}

template <class W>
game::TroopWeapon& AddWeapon(GameObject& root) {
    return *root.AddComponent<W>();
}

game::TroopWeapon& AddWeaponOf(GameObject& root, int type) {
    switch (static_cast<game::TROOP_TYPE>(type)) {
        case game::TROOP_TYPE::GUNNER: return AddWeapon<game::Gunner>(root);
        case game::TROOP_TYPE::BOMBER: return AddWeapon<game::Bomber>(root);
        case game::TROOP_TYPE::SNIPER: return AddWeapon<game::Sniper>(root);
        case game::TROOP_TYPE::BAZOOKA: return AddWeapon<game::Bazooka>(root);
        case game::TROOP_TYPE::TECHNICIAN: return AddWeapon<game::Technician>(root);
        case game::TROOP_TYPE::FLAMETHROWER: break;
    }
    return AddWeapon<game::Flamethrower>(root);
}

// Three icons above the head; star 0 shows the first only, so it stands in the
// middle and the second and third come in on either side.
void AddStars(GameObject& root, game::Character& character, int tier) {
    GameObject& row = P::Node(root, "Stars", {0, TroopLook::Height(tier) + STAR_LIFT, 0});
    for (int i = 0; i < 3; i++) {
        GameObject& star = P::Node(row, "Star" + std::to_string(i + 1), {STAR_X[static_cast<size_t>(i)], 0, 0});
        star.GetTransform().SetLocalScale({STAR_SCALE, STAR_SCALE, STAR_SCALE});
        auto icon = star.AddComponent<engine::Image>();
        icon->sprite = STAR_SPRITES[static_cast<size_t>(tier - 1)];
        icon->raycastTarget = false;
        // The platinum icon is pale teal; tinted, it matches the tier's violet.
        if (tier == 4) icon->color = {1, 0.55f, 1, 1};
        // A hair farther from the camera than the star, so it is drawn first.
        GameObject& plate = P::Node(star, "Plate", {0, -0.02f, 0.02f});
        plate.GetTransform().SetLocalScale({PLATE_SCALE, PLATE_SCALE, PLATE_SCALE});
        auto disc = plate.AddComponent<engine::Image>();
        disc->sprite = "dot";
        disc->color = PLATE_COLOR;
        disc->raycastTarget = false;
        star.SetActive(i == 0);
        character.stars.emplace_back(icon);
    }
    character.starSpr.assign(STAR_SPRITES.begin(), STAR_SPRITES.end());
}

void SetModelOffset(GameObject& root, Vec3 offset) {
    if (GameObject* model = root.GetTransform().Find("Model")) model->GetTransform().SetLocalPosition(offset);
}

// Idle breathes a little; Shoot kicks the model back and, for the gun classes,
// shows the tracer the weapon has placed while the shot is fresh.
void AddAnimator(GameObject& root, int type) {
    auto animator = root.AddComponent<engine::Animator>();
    engine::AnimationState idle{
        "Idle", 2,  true,
        "",     {}, [](GameObject& o, float t) {
                                    SetModelOffset(o, {0, 0.03f * std::sin(2 * PI * t), 0}); }};
    const bool tracer = HasTracer(type);
    engine::AnimationState shoot{
        "Shoot", TroopTemplates::SHOOT_LENGTH, false, "Idle", {}, [tracer](GameObject& o, float t) {
            SetModelOffset(o, {0, 0, -RECOIL * std::sin(PI * t)});
            if (!tracer) return;
            if (auto* line = o.GetComponent<engine::LineRenderer>()) line->SetEnabled(t < 0.6f);
        }};
    // The flamethrower fires straight from its search; an event would fire it twice.
    if (FiresByEvent(type)) shoot.events.push_back({TroopTemplates::SHOOT_EVENT_TIME, "Shoot"});
    animator->AddState(idle);
    animator->AddState(shoot);
    animator->defaultState = "Idle";
}

void AddTracer(GameObject& root, int type, game::TroopWeapon& weapon) {
    auto line = root.AddComponent<engine::LineRenderer>();
    if (auto* gun = dynamic_cast<game::GunWeapon*>(&weapon)) gun->lineRenderer = line;
    const bool sniper = type == static_cast<int>(game::TROOP_TYPE::SNIPER);
    line->width = sniper ? 0.035f : 0.05f;
    line->color = sniper ? engine::Color{0.85f, 0.95f, 1, 1} : engine::Color{1, 0.85f, 0.4f, 1};
}

}  // namespace

std::shared_ptr<GameObject> TroopTemplates::Build(engine::World& world, int type, int tier) {
    if (!game::IsTroopType(type) || !game::IsTroopTier(tier)) {
        engine::Log::Error("TroopTemplates: no troop of type " + std::to_string(type) + " and tier " +
                           std::to_string(tier));
        return nullptr;
    }
    auto root = std::make_shared<GameObject>(game::TroopName(type) + "_S00" + std::to_string(type + 1) + "_0" +
                                             std::to_string(tier));
    root->GetTransform().SetLocalScale({REST_SCALE, REST_SCALE, REST_SCALE});
    root->GetTransform().SetLocalEulerAngles({0, 180, 0});  // at rest it faces the field, toward -Z
    auto character = root->AddComponent<game::Character>();
    character->SetIdentity(type, tier);
    game::TroopWeapon& weapon = AddWeaponOf(*root, type);
    WeaponValues::Apply(weapon, type, tier);
    if (HasTracer(type)) AddTracer(*root, type, weapon);
    AddAnimator(*root, type);
    const TroopLookParts parts = TroopLook::Build(*root, type, tier);
    WeaponValues::Equip(weapon, world, parts.muzzle, parts.muzzle2);
    AddStars(*root, *character, tier);
    return root;
}

void TroopTemplates::Register(engine::World& world) {
    for (int type = 0; type < game::TROOP_TYPE_COUNT; type++)
        for (int tier = game::TROOP_TIER_MIN; tier <= game::TROOP_TIER_MAX; tier++)
            world.Resources().RegisterPrefab(game::Character::TemplatePath(type, tier),
                                             [&world, type, tier] { return Build(world, type, tier); });
}

}  // namespace content
