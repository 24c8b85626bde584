/*
 * Builds the commander prefabs from one skin table whose row number is the index Path, TypeOf,
 * Build and Assign share. Register ties each path to a builder, and Assign loads those same paths
 * plus the bullet paths into the game manager. Build makes a root with a player, an animator, the
 * look and an ammo panel, then hands the muzzles and the label to the player. The animation poses
 * move the "Model" child and leave the root's own placement alone.
 */
#include "content/combat/CommanderTemplates.h"

#include <array>
#include <cmath>

#include "content/Primitives.h"
#include "content/combat/CommanderLook.h"
#include "content/combat/ProjectileTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Player.h"

namespace content {
namespace {
using engine::GameObject;
using game::PLAYER_TYPE;
using P = Primitives;

constexpr float PI = 3.14159265f;
constexpr float REST_SCALE = 0.7f;  // reads from the round camera atop the tower
constexpr float RECOIL = 0.15f;
constexpr float LABEL_WORLD_SCALE = 0.02f;  // canvas units to world units
constexpr float LABEL_LIFT = 1.8f;          // above the crown, clear of the head the camera looks down on
constexpr engine::Color AMMO_WHITE{1, 0.96f, 0.85f, 1};

struct Skin {
    const char* name;
    PLAYER_TYPE type;
};
// Assign fills GameManager::skins in this row order, so moving a row changes which commander an
// index means. A new skin needs COUNT raised with it; a row left out would hold a null name, which
// Path and Build cannot append.
constexpr std::array<Skin, CommanderTemplates::COUNT> SKINS = {{
    {"Default", PLAYER_TYPE::DEFAULT},
    {"ION", PLAYER_TYPE::ION},
    {"Agent", PLAYER_TYPE::AGENT},
    {"Flamethrower", PLAYER_TYPE::FLAMETHROWER},
}};

// Guards the casts to size_t below: an index of -1 would turn into a huge number and read far
// outside SKINS.
bool IsSkin(int index) { return index >= 0 && index < CommanderTemplates::COUNT; }

// Sets the whole local position and rotation instead of adding to them, so no drift builds up over
// frames and each state overwrites what the last one left.
void Pose(GameObject& o, engine::Vec3 offset, float tiltX) {
    if (GameObject* model = o.GetTransform().Find("Model")) {
        model->GetTransform().SetLocalPosition(offset);
        model->GetTransform().SetLocalEulerAngles({tiltX, 0, 0});
    }
}

// Idle sways; Shoot kicks back; Reload loops a nod toward the magazine until
// the reload timer ends it. The FLAMETHROWER fires from its search, so its
// Shoot carries no event that would fire twice.
void AddAnimator(GameObject& root, PLAYER_TYPE type) {
    auto animator = root.AddComponent<engine::Animator>();
    // A full sine wave is 0 at both ends of the clip, so the loop closes without a jump.
    animator->AddState({"Idle", 2.4f, true, "", {}, [](GameObject& o, float t) {
                            Pose(o, {0, 0.03f * std::sin(2 * PI * t), 0}, 0);
                        }});
    // A half sine wave: at rest at t = 0, the full 0.15 back at t = 0.5, at rest again at t = 1,
    // where Idle takes over.
    engine::AnimationState shoot{
        "Shoot", CommanderTemplates::SHOOT_LENGTH,
        false,   "Idle",
        {},      [](GameObject& o, float t) { Pose(o, {0, 0, -RECOIL * std::sin(PI * t)}, 0); }};
    if (type != PLAYER_TYPE::FLAMETHROWER) shoot.events.push_back({CommanderTemplates::SHOOT_EVENT_TIME, "Shoot"});
    animator->AddState(shoot);
    // Both terms are half waves that meet at 0 where the loop restarts; at t = 0.5 the model is
    // 0.05 lower and tilted 20 degrees.
    animator->AddState({"Reload", 0.7f, true, "", {}, [](GameObject& o, float t) {
                            Pose(o, {0, -0.05f * std::sin(PI * t), 0}, 20 * std::sin(PI * t));
                        }});
    animator->defaultState = "Idle";
}

// The panel stays hidden until a round starts; the label faces the camera during play.
engine::Label& AddAmmoPanel(GameObject& root) {
    // This height is in the root's scaled space: a lift of 1.8 comes out as 1.8 * 0.7 = 1.26 world
    // units.
    GameObject& panel = P::Node(root, "AmmoPanel", {0, CommanderLook::HEIGHT + LABEL_LIFT, 0});
    GameObject& text = P::Node(panel, "Ammo");
    // The label inherits the root's scale, so it is divided out here: 0.02 / 0.7 is about 0.0286,
    // and times 0.7 that is 0.02 in the world again.
    const float s = LABEL_WORLD_SCALE / REST_SCALE;
    text.GetTransform().SetLocalScale({s, s, s});
    auto label = text.AddComponent<engine::Label>();
    label->fontSize = 64;
    label->bold = true;
    label->color = AMMO_WHITE;
    panel.SetActive(false);
    return *label;
}
}  // namespace

std::string CommanderTemplates::Path(int index) {
    return IsSkin(index) ? std::string("Prefabs/Commanders/") + SKINS[static_cast<size_t>(index)].name : "";
}

// A bad index gives the same answer as skin 0, so a caller that must tell them apart checks the
// index first, as Build does.
PLAYER_TYPE CommanderTemplates::TypeOf(int index) {
    return IsSkin(index) ? SKINS[static_cast<size_t>(index)].type : PLAYER_TYPE::DEFAULT;
}

std::shared_ptr<GameObject> CommanderTemplates::Build(int index) {
    if (!IsSkin(index)) {
        engine::Log::Error("CommanderTemplates: no commander " + std::to_string(index));
        return nullptr;
    }
    const PLAYER_TYPE type = TypeOf(index);
    auto root = std::make_shared<GameObject>(std::string("Commander_") + SKINS[static_cast<size_t>(index)].name);
    root->GetTransform().SetLocalScale({REST_SCALE, REST_SCALE, REST_SCALE});
    auto player = root->AddComponent<game::Player>();
    player->playerType = type;
    player->viewDistance = VIEW_DISTANCE;
    // The template's own magazine, at bullet level 1, until a round start refills it.
    player->bullet = game::Player::MagazineSize(type, 1);
    player->maxBullet = player->bullet;
    AddAnimator(*root, type);
    CommanderLookParts parts = CommanderLook::Build(*root, type);
    player->muzzle = parts.muzzle;
    player->muzzle2 = parts.muzzle2;
    player->ammo = &AddAmmoPanel(*root);
    // Comes after the magazine counts and the label are set.
    player->WriteAmmo();
    return root;
}

void CommanderTemplates::Register(engine::World& world) {
    // The index is captured by value, so the builder stays valid once the loop variable is gone.
    for (int i = 0; i < COUNT; i++) world.Resources().RegisterPrefab(Path(i), [i] { return Build(i); });
}

void CommanderTemplates::Assign(game::GameManager& game, engine::World& world) {
    auto& res = world.Resources();
    // A missing template is logged and gives an empty reference; the remaining loads still run.
    auto load = [&res](const std::string& path) {
        auto prefab = res.Load(path).prefab;
        if (!prefab) engine::Log::Error("CommanderTemplates: nothing registered at \"" + path + "\"");
        return engine::Ref<GameObject>(prefab);
    };
    // Clearing first lets a second call replace the skins instead of appending to them. A failed
    // load still takes its slot, so later skins keep their index.
    game.skins.clear();
    for (int i = 0; i < COUNT; i++) game.skins.push_back(load(Path(i)));
    game.bullet = load(ProjectileTemplates::BULLET_PATH);
    game.bulletIon = load(ProjectileTemplates::BULLET_ION_PATH);
    game.bulletFlame = load(ProjectileTemplates::BULLET_FLAME_PATH);
}

}  // namespace content
