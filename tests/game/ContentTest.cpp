/*
 * Checks the game's built content: troop and stage templates, weapon values, the troop catalogue
 * and the preview rig. The fixture registers the template builders with a World, and tests then
 * load a template by its resource path. Many checks read the shared template itself, while those
 * that need running behaviour or changed objects work on a clone made with Instantiate() and moved
 * on with Step(). Further tests compare tables that must agree with each other, or measure through
 * cameras and physics whether tiles, spawners and models lie where play needs them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/combat/ProjectileTemplates.h"
#include "content/combat/WeaponValues.h"
#include "content/stages/StageLayout.h"
#include "content/stages/StageTemplates.h"
#include "content/ui/GameplayTemplate.h"
#include "content/units/PreviewModels.h"
#include "content/units/TroopCatalogue.h"
#include "content/units/TroopTemplates.h"
#include "engine/PrefsTestFolder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/board/BoardCamera.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TroopPreview.h"
#include "game/board/TroopType.h"
#include "game/combat/BombWeapon.h"
#include "game/combat/Enemy.h"
#include "game/combat/Flamethrower.h"
#include "game/combat/GunWeapon.h"
#include "game/combat/LevelController.h"
#include "game/combat/RoundRules.h"
#include "game/combat/Spawnner.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/ui/UIRecycle.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double FRAME = 1.0 / 60;
const Vec3 BOARD_CAMERA = game::BoardCamera::POSITION;

// Walks up the parents from the object. The root counts as being under itself, and a null object
// gives false.
bool IsUnder(const GameObject* object, const GameObject& root) {
    for (const GameObject* o = object; o; o = o->GetTransform().Parent())
        if (o == &root) return true;
    return false;
}

// Calls f on an object before its children, and includes the root itself.
void Visit(const GameObject& root, const std::function<void(const GameObject&)>& f) {
    f(root);
    for (auto& child : root.GetTransform().Children()) Visit(*child, f);
}

std::string StagePath(int stage) { return game::Const::STAGE_PATH + std::to_string(stage); }

class ContentTest : public ::testing::Test {
protected:
    // The log is drained first so that earlier lines do not reach a test's count. Physics serves
    // the ray and overlap checks and the animation system plays "Shoot". The three Register()
    // calls are what let Template() find prefabs by path.
    void SetUp() override {
        engine::Log::TakeSince();
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<engine::Physics>(world));
        world.AddSystem(engine::World::SystemSlot::ANIMATION, std::make_shared<engine::AnimationSystem>(world));
        ProjectileTemplates::Register(world);
        StageTemplates::Register(world);
        TroopTemplates::Register(world);
    }

    // Returns the shared template, not a copy. Tests that scale, parent or destroy parts take a
    // clone first, as a change here would show in later loads within the same test.
    std::shared_ptr<GameObject> Template(const std::string& path) { return world.Resources().Load(path).prefab; }

    std::optional<engine::RaycastHit> RayFromBoardCamera(Vec3 target) {
        auto* physics = world.System<engine::Physics>();
        // Objects may have been cloned or scaled since the last step, so the colliders are brought
        // to their current transforms before the ray is cast.
        physics->SyncTransforms();
        return physics->Raycast({BOARD_CAMERA, (target - BOARD_CAMERA).Normalized()}, 200);
    }

    // The order of these three members matters: the world is built from the folder's path and the
    // scope from the world, and destruction runs the other way round.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
};

// ---- Troops ----

struct TroopCase {
    int type;
    int tier;
    std::string path;
};

// The path numbers the type from 1, unlike the index: type 0 at tier 3 is
// "Prefabs/Units/Gunner/S001_03".
std::vector<TroopCase> AllTroops() {
    std::vector<TroopCase> out;
    for (int type = 0; type < game::TROOP_TYPE_COUNT; type++)
        for (int tier = 1; tier <= game::TROOP_TIER_MAX; tier++)
            out.push_back({type, tier,
                           "Prefabs/Units/" + game::TroopName(type) + "/S00" + std::to_string(type + 1) + "_0" +
                               std::to_string(tier)});
    return out;
}

TEST_F(ContentTest, EveryTroopTemplateCarriesItsIdentityAndOneWeaponOfItsTier) {
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        auto troop = Template(c.path);
        ASSERT_NE(troop, nullptr);
        auto* character = troop->GetComponent<game::Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Type(), c.type);
        EXPECT_EQ(character->MiniType(), c.tier);
        EXPECT_EQ(character->Star(), 0);

        // Gathers weapons from the whole tree by dynamic_cast, so a second weapon of another class
        // on a child object would be found too.
        std::vector<game::TroopWeapon*> weapons;
        Visit(*troop, [&](const GameObject& o) {
            for (auto& comp : o.Components())
                if (auto* w = dynamic_cast<game::TroopWeapon*>(comp.get())) weapons.push_back(w);
        });
        ASSERT_EQ(weapons.size(), 1u);
        EXPECT_EQ(weapons[0]->TypeName(), game::TroopName(c.type));
        EXPECT_EQ(weapons[0]->miniType, c.tier);
        EXPECT_EQ(&weapons[0]->Owner(), troop.get());  // the Character looks on its own object

        ASSERT_GE(character->stars.size(), 3u);
        for (auto& star : character->stars) {
            ASSERT_TRUE(star.Alive());
            EXPECT_TRUE(IsUnder(star->OwnerShared().get(), *troop));
        }
        ASSERT_GE(character->starSpr.size(), 5u);
        // Five different sprites are needed because each tier shows its own, at index tier - 1.
        EXPECT_EQ(std::set<std::string>(character->starSpr.begin(), character->starSpr.end()).size(), 5u);

        auto* animator = troop->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasState("Shoot"));
        EXPECT_EQ(troop->GetTransform().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(ContentTest, TroopTemplatesHaveNoColliderAndDistinctLooks) {
    // Holds the renderer counts seen for each type. Two tiers with the same number of parts would
    // fall together in the set and leave fewer than five entries.
    std::set<size_t> partCounts[game::TROOP_TYPE_COUNT];
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        auto troop = Template(c.path);
        ASSERT_NE(troop, nullptr);
        // A collider on a troop would stop the drag ray before it reached the tile underneath.
        EXPECT_EQ(troop->GetComponentsInChildren<engine::Collider>(true).size(), 0u);
        partCounts[c.type].insert(troop->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    }
    // Each tier adds armour or weapon parts, so no two tiers of a type look alike.
    for (int type = 0; type < game::TROOP_TYPE_COUNT; type++) EXPECT_EQ(partCounts[type].size(), 5u) << type;
}

TEST_F(ContentTest, ClonedTroopStartsAsItsTemplateWithItsOwnStarIcons) {
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        auto troopTemplate = Template(c.path);
        ASSERT_NE(troopTemplate, nullptr);
        auto troop = world.Instantiate(*troopTemplate);
        // One frame runs before the checks, because they are about a troop that has started and
        // not about a bare copy.
        world.Step(FRAME);
        auto* character = troop->GetComponent<game::Character>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Type(), c.type);
        EXPECT_EQ(character->MiniType(), c.tier);
        ASSERT_NE(character->Weapon(), nullptr);
        int shown = 0;
        for (auto& star : character->stars) {
            ASSERT_TRUE(star.Alive());
            // Tested against the clone: a star still pointing into the template would be alive
            // too, but would change the wrong object.
            EXPECT_TRUE(IsUnder(star->OwnerShared().get(), *troop));
            // Tier 1 uses sprite 0 and tier 5 uses sprite 4.
            EXPECT_EQ(star->sprite, character->starSpr[static_cast<size_t>(c.tier - 1)]);
            shown += star->Owner().ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);  // star 0 shows one icon
        world.Destroy(*troop);
    }
}

// Each bad number lies one step outside its range: types run from 0 to 5, tiers from 1 to 5 and
// stages from 1 to 4. A builder must answer with null and exactly one ERROR line.
TEST_F(ContentTest, OutOfRangeTroopsAndStagesYieldNothing) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<GameObject>()> build;
    };
    const Case cases[] = {
        {"type -1", [&] { return TroopTemplates::Build(world, -1, 1); }},
        {"type 6", [&] { return TroopTemplates::Build(world, 6, 1); }},
        {"tier 0", [&] { return TroopTemplates::Build(world, 0, 0); }},
        {"tier 6", [&] { return TroopTemplates::Build(world, 0, 6); }},
        {"stage 0", [] { return StageTemplates::Build(0); }},
        {"stage 5", [] { return StageTemplates::Build(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of one belongs to this build alone.
        engine::Log::TakeSince();
        EXPECT_EQ(c.build(), nullptr);
        auto lines = engine::Log::TakeSince();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::ERROR);
    }
    // The same limits seen through the resource paths: tier 6 and stage 5 load as empty.
    EXPECT_TRUE(world.Resources().Load("Prefabs/Units/Gunner/S001_06").Empty());
    EXPECT_TRUE(world.Resources().Load(StagePath(5)).Empty());
}

// Counts the "Shoot" events the troop's animation sends to its object.
class ShootProbe : public engine::Behaviour<ShootProbe> {
public:
    static constexpr const char* TYPE_NAME = "ShootProbe";
    // Other message names are turned down with false, so they neither count as shots nor pass as
    // handled.
    bool OnMessage(std::string_view name, const std::any&) override {
        if (name != "Shoot") return false;
        shots++;
        return true;
    }
    int shots = 0;
};

TEST_F(ContentTest, ShootAnimationFiresOnceAndReturnsToIdleExceptForTheFlamethrower) {
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        auto troop = world.Instantiate(*Template(c.path));
        // Added to the troop's root object, where the animation event is delivered, and before the
        // first step.
        auto probe = troop->AddComponent<ShootProbe>();
        world.Step(FRAME);
        auto* animator = troop->GetComponent<engine::Animator>();
        animator->Play("Shoot");
        // Thirty frames are half a second. By then the shot must have ended by itself, since
        // nothing here asks for "Idle".
        for (int i = 0; i < 30; i++) world.Step(FRAME);
        // The flamethrower fires from its search; an event would make it fire twice.
        EXPECT_EQ(probe->shots, c.type == 5 ? 0 : 1);
        EXPECT_EQ(animator->CurrentState(), "Idle");
        world.Destroy(*troop);
    }
}

TEST_F(ContentTest, EveryTroopHasAMuzzleAndUpperTechniciansASecond) {
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> muzzles;
        Visit(*Template(c.path), [&](const GameObject& o) {
            // rfind with position 0 tests for a prefix, so a numbered second muzzle counts as
            // well.
            if (o.name.rfind("Muzzle", 0) == 0) muzzles.push_back(o.name);
        });
        // Type 4 has a second muzzle at tiers 3, 4 and 5.
        const bool twin = c.type == 4 && c.tier >= 3;
        EXPECT_EQ(muzzles.size(), twin ? 2u : 1u);
    }
}

TEST_F(ContentTest, TroopWeaponsCarryTheirValuesAndAreWiredToTheirModel) {
    for (const TroopCase& c : AllTroops()) {
        SCOPED_TRACE(c.path);
        auto troop = Template(c.path);
        auto* weapon = troop->GetComponent<game::TroopWeapon>();
        ASSERT_NE(weapon, nullptr);
        const WeaponStats& stats = WeaponValues::Stats(c.type, c.tier);
        EXPECT_FLOAT_EQ(weapon->fireRate, stats.fireRate);
        EXPECT_FLOAT_EQ(weapon->viewDistance, stats.range);
        ASSERT_NE(weapon->Muzzle(), nullptr);
        EXPECT_TRUE(IsUnder(weapon->Muzzle(), *troop));
        // Each cast asks whether the weapon is of that family, and the block is skipped for the
        // others. A gun needs the line renderer of its own troop, a thrower a live bomb object and
        // a flamethrower at least one jet.
        if (auto* gun = dynamic_cast<game::GunWeapon*>(weapon)) {
            EXPECT_EQ(gun->lineRenderer.Get(), troop->GetComponent<engine::LineRenderer>());
            const bool twin = c.type == 4 && c.tier >= 3;
            // Checked both ways: a twin must have the second muzzle, and any other gun must not.
            EXPECT_EQ(gun->SecondMuzzle() != nullptr, twin);
        }
        if (auto* thrower = dynamic_cast<game::BombWeapon*>(weapon)) {
            EXPECT_TRUE(thrower->bombGO.Alive());
        }
        if (auto* flame = dynamic_cast<game::Flamethrower*>(weapon)) {
            ASSERT_FALSE(flame->flameVFX.empty());
            for (auto& jet : flame->flameVFX) EXPECT_TRUE(IsUnder(jet->OwnerShared().get(), *troop));
        }
    }
}

// What the new-troop popup shows must match what the troop does: a troop with
// more stars in a rating than another is better at it, across all 30.
TEST(ContentCatalogueTest, RatingsAgreeWithTheWeaponValues) {
    struct Rated {
        int type, tier;
    };
    std::vector<Rated> all;
    for (int type = 0; type < 6; type++)
        for (int tier = 1; tier <= 5; tier++) all.push_back({type, tier});
    // All 900 ordered pairs are compared, so testing just "greater" covers both directions. Equal
    // stars make no demand on the values.
    for (const Rated& a : all)
        for (const Rated& b : all) {
            const TroopEntry &ea = TroopCatalogue::Entry(a.type, a.tier), &eb = TroopCatalogue::Entry(b.type, b.tier);
            const WeaponStats &sa = WeaponValues::Stats(a.type, a.tier), &sb = WeaponValues::Stats(b.type, b.tier);
            SCOPED_TRACE(ea.name + " vs " + eb.name);
            if (ea.damage > eb.damage) {
                EXPECT_GT(sa.damage, sb.damage);
            }
            if (ea.range > eb.range) {
                EXPECT_GT(sa.range, sb.range);
            }
            if (ea.fireRate > eb.fireRate) {
                // Turned round on purpose: the weapon's fireRate is the time between shots, so
                // more stars must mean a smaller number.
                EXPECT_LT(sa.fireRate, sb.fireRate);
            }
        }
}

// The sum counts the wait from the shot event, which comes SHOOT_EVENT_TIME into the state. If the
// event came at 0.1 s and the wait were 0.3 s, the next request would arrive at 0.4 s, and the
// state would have to be shorter than that. Lowering a fireRate or lengthening the animation can
// break this.
TEST(ContentCatalogueTest, NoTroopAsksToShootBeforeItsShotAnimationEnds) {
    // A "Shoot" request while the state still plays is swallowed, so it must be over by the next request.
    for (int type = 0; type < 5; type++)  // the flamethrower fires without the animation
        for (int tier = 1; tier <= 5; tier++)
            EXPECT_GT(WeaponValues::Stats(type, tier).fireRate + TroopTemplates::SHOOT_EVENT_TIME,
                      TroopTemplates::SHOOT_LENGTH)
                << type << "/" << tier;
}

// ---- Stages ----

class ContentStageTest : public ContentTest {
protected:
    // Hands each check the shared template, so a check must read and not change it. The trace adds
    // the stage number to failures inside the callback. A missing root or controller ends the
    // whole loop, as ASSERT returns from this function.
    void ForEachStage(const std::function<void(int, GameObject&, game::LevelController&)>& check) {
        for (int stage = 1; stage <= StageLayout::STAGE_COUNT; stage++) {
            SCOPED_TRACE("stage " + std::to_string(stage));
            auto root = Template(StagePath(stage));
            ASSERT_NE(root, nullptr);
            auto* controller = root->GetComponent<game::LevelController>();
            ASSERT_NE(controller, nullptr);
            check(stage, *root, *controller);
        }
    }
};

// These values are what a freshly loaded stage holds before a round sets its own.
TEST_F(ContentStageTest, ControllerStartsWithTheCountedRoundDefaults) {
    ForEachStage([](int, GameObject&, game::LevelController& c) {
        EXPECT_TRUE(c.usingMaxSpawn);
        EXPECT_EQ(c.maxSpawn, 25);
        EXPECT_FALSE(c.spawnBoss);
        EXPECT_EQ(c.totalBoss, 1);
        EXPECT_FALSE(c.isBoss);
        EXPECT_EQ(c.currSpawn, 0);
    });
}

TEST_F(ContentStageTest, PadHoldsSixteenTaggedTilesAroundTheBoardCentre) {
    ForEachStage([](int, GameObject& root, game::LevelController& c) {
        ASSERT_TRUE(c.pad.Alive());
        ASSERT_TRUE(IsUnder(c.pad.Get(), root));
        auto tiles = c.pad->GetComponentsInChildren<game::Tile>(true);
        ASSERT_EQ(tiles.size(), 16u);
        // The mean of the sixteen positions is the centre of the pad, whatever order the tiles
        // come in. It must be x = 1 and z = 5, with each tile at height 0.
        Vec3 sum;
        for (game::Tile* tile : tiles) {
            GameObject& o = tile->Owner();
            SCOPED_TRACE(o.name);
            EXPECT_EQ(o.tag, "Tile");
            auto* box = o.GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isTrigger);
            // The tile's own lookup takes the first renderer below it: that must be the pad.
            ASSERT_TRUE(tile->meshRenderer.Alive());
            EXPECT_EQ(tile->meshRenderer.Get(), o.GetComponentInChildren<engine::MeshRenderer>(true));
            ASSERT_TRUE(tile->textWave.Alive());
            EXPECT_TRUE(IsUnder(tile->textWave->OwnerShared().get(), o));
            // The wave text is part of each tile but stays hidden in the template.
            EXPECT_FALSE(tile->textWave->Owner().ActiveSelf());
            Vec3 p = o.GetTransform().Position();
            EXPECT_FLOAT_EQ(p.y, 0);
            sum += p;
        }
        EXPECT_NEAR(sum.x / 16, 1, 1e-4);
        EXPECT_NEAR(sum.z / 16, 5, 1e-4);
    });
}

TEST_F(ContentStageTest, StageOffersSellAreaTowerExplosionAndFinishZone) {
    ForEachStage([](int, GameObject& root, game::LevelController& c) {
        ASSERT_TRUE(c.recycle.Alive());
        EXPECT_EQ(c.recycle->tag, "Sell");
        EXPECT_NE(c.recycle->GetComponent<engine::BoxCollider>(), nullptr);
        // A scale of zero hides the sell area and leaves its collider without size until the area
        // is scaled up.
        EXPECT_EQ(c.recycle->GetTransform().LocalScale(), (Vec3{0, 0, 0}));
        ASSERT_TRUE(c.uIRecycle.Alive());
        EXPECT_FALSE(c.uIRecycle->Owner().ActiveSelf());
        EXPECT_TRUE(c.uIRecycle->coinText.Alive());
        EXPECT_FALSE(IsUnder(&c.uIRecycle->Owner(), *c.recycle));  // must not shrink with the sell area

        ASSERT_TRUE(c.playerTower.Alive());
        EXPECT_GT(c.playerTower->GetTransform().Position().y, 3);
        ASSERT_TRUE(c.vfxExplode.Alive());
        EXPECT_FALSE(c.vfxExplode->ActiveSelf());

        // Takes just trigger boxes tagged "Finished"; a solid box would block a zombie instead of
        // noticing it. There must be exactly one.
        std::vector<const engine::BoxCollider*> finish;
        Visit(root, [&](const GameObject& o) {
            if (o.tag != "Finished") return;
            if (auto* box = o.GetComponent<engine::BoxCollider>(); box && box->isTrigger) finish.push_back(box);
        });
        ASSERT_EQ(finish.size(), 1u);
        float z = finish[0]->Owner().GetTransform().Position().z;
        // The zone lies between the spawners, beyond z = -100, and the pad centred on z = 5.
        EXPECT_GE(z, -3);
        EXPECT_LE(z, -1);
    });
}

// Templates live inside the stage under an inactive parent. That keeps them out of play, while
// their own active flag stays set for the clones.
TEST_F(ContentStageTest, ZombieAndBossTemplatesAreInactiveEnemiesWalkingTowardThePad) {
    const int enemy = engine::LayerMask::NameToLayer("Enemy");
    ForEachStage([&](int, GameObject& root, game::LevelController& c) {
        ASSERT_GE(c.Zombies.size(), 17u);
        ASSERT_GE(c.boss.size(), 1u);
        // Bosses are put in the same list because they must meet the same rules; their height is
        // compared separately below.
        std::vector<engine::Ref<GameObject>> all = c.Zombies;
        all.insert(all.end(), c.boss.begin(), c.boss.end());
        float largestZombie = 0;
        for (auto& z : all) {
            ASSERT_TRUE(z.Alive());
            SCOPED_TRACE(z->name);
            EXPECT_TRUE(IsUnder(z.Get(), root));
            EXPECT_TRUE(z->ActiveSelf());          // its clones come out active...
            EXPECT_FALSE(z->ActiveInHierarchy());  // ...while the template stays inert
            EXPECT_EQ(z->layer, enemy);
            EXPECT_NE(z->GetComponent<engine::CapsuleCollider>(), nullptr);
            EXPECT_NE(z->GetComponent<game::Enemy>(), nullptr);
            EXPECT_EQ(z->GetTransform().LocalScale(), (Vec3{1, 1, 1}));  // mini-bosses are made by scaling it
            // Zombies move along their forward axis, and +z leads from the spawners to the pad.
            EXPECT_GT(z->GetTransform().Forward().z, 0.999f);
        }
        for (auto& z : c.Zombies)
            largestZombie = std::max(largestZombie, z->GetComponent<engine::CapsuleCollider>()->height);
        // Even the shortest boss must have a taller capsule than the tallest zombie.
        for (auto& b : c.boss) EXPECT_GT(b->GetComponent<engine::CapsuleCollider>()->height, largestZombie);
    });
}

// The walk keeps each zombie's body once found: every clone must still sway its own,
// and a body put in place of the first is found again.
TEST_F(ContentStageTest, EveryZombieCloneWalksItsOwnBody) {
    auto root = Template(StagePath(1));
    ASSERT_NE(root, nullptr);
    auto& zombies = root->GetComponent<game::LevelController>()->Zombies;
    ASSERT_FALSE(zombies.empty());
    // Two clones of one template, since a body remembered in common would move one of them and
    // leave the other still.
    auto first = world.Instantiate(*zombies[0].Get());
    auto second = world.Instantiate(*zombies[0].Get());
    auto bodyOf = [](GameObject& z) { return z.GetTransform().Find("Body"); };
    // The template's own rotation is the reference: a body that differs from it in any component
    // counts as swaying.
    const engine::Quat still = bodyOf(*zombies[0].Get())->GetTransform().LocalRotation();
    auto swaying = [&](GameObject& body) {
        const engine::Quat q = body.GetTransform().LocalRotation();
        return q.x != still.x || q.y != still.y || q.z != still.z || q.w != still.w;
    };
    for (int i = 0; i < 20; i++) world.Step(1.0 / 60);
    EXPECT_TRUE(swaying(*bodyOf(*first)));
    EXPECT_TRUE(swaying(*bodyOf(*second)));
    EXPECT_FALSE(swaying(*bodyOf(*zombies[0].Get())));  // the template stands still

    // A new body in place of the old one takes up the walk.
    GameObject* old = bodyOf(*first);
    auto fresh = world.CreateObject("Body");
    fresh->GetTransform().SetParent(first.get(), false);
    world.Destroy(*old);
    for (int i = 0; i < 20; i++) world.Step(1.0 / 60);
    // Confirms that the name now leads to the new body, so the sway check below cannot be met by
    // the old one.
    ASSERT_EQ(bodyOf(*first), fresh.get());
    EXPECT_TRUE(swaying(*fresh));
}

TEST_F(ContentStageTest, SpawnersStandAtTheFarEndAndServeTheirStage) {
    ForEachStage([](int, GameObject& root, game::LevelController& c) {
        ASSERT_GE(c.spawnner.size(), 3u);
        ASSERT_LE(c.spawnner.size(), 5u);
        int bossSpawners = 0;
        int sounding = 0;
        for (auto& s : c.spawnner) {
            ASSERT_TRUE(s.Alive());
            EXPECT_TRUE(IsUnder(&s->Owner(), root));
            // Each spawner must report to the controller of its own stage.
            EXPECT_EQ(s->levelController.Get(), &c);
            Vec3 p = s->Owner().GetTransform().Position();
            // The far end is a band ten units deep, with lanes at most 12 units from x = 0.
            EXPECT_GE(p.z, -110);
            EXPECT_LE(p.z, -100);
            EXPECT_LE(std::abs(p.x), 12);
            bossSpawners += s->canSpawnBoss ? 1 : 0;
            sounding += s->isSound ? 1 : 0;
        }
        // Exactly one spawner may bring the boss, so that it does not come from several lanes.
        EXPECT_EQ(bossSpawners, 1);
        EXPECT_GE(sounding, 1);
        EXPECT_LE(sounding, 2);
    });
}

TEST_F(ContentStageTest, StagesLookDifferent) {
    // Colours go in as tuples, so two stages with the same ground would leave fewer than four
    // entries.
    std::set<std::tuple<float, float, float>> grounds;
    ForEachStage([&](int, GameObject& root, game::LevelController&) {
        GameObject* ground = root.GetTransform().Find("Ground");
        ASSERT_NE(ground, nullptr);
        engine::Color g = ground->GetComponent<engine::MeshRenderer>()->color;
        grounds.insert({g.r, g.g, g.b});
    });
    EXPECT_EQ(grounds.size(), 4u);
}

// A reference that was copied without being redirected would still point into the template. It
// would look alive, so ancestry is tested and not just life.
TEST_F(ContentStageTest, CloneRedirectsEveryReferenceToItsOwnParts) {
    for (int stage = 1; stage <= StageLayout::STAGE_COUNT; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        auto source = Template(StagePath(stage));
        ASSERT_NE(source, nullptr);
        auto clone = world.Instantiate(*source);
        auto* c = clone->GetComponent<game::LevelController>();
        ASSERT_NE(c, nullptr);
        for (auto& s : c->spawnner) {
            ASSERT_TRUE(s.Alive());
            EXPECT_TRUE(IsUnder(&s->Owner(), *clone));
            // The link back from spawner to controller has to move to the clone as well.
            EXPECT_EQ(s->levelController.Get(), c);
        }
        const std::vector<GameObject*> parts = {c->pad.Get(), c->recycle.Get(), c->playerTower.Get(),
                                                c->vfxExplode.Get(), &c->uIRecycle->Owner()};
        for (GameObject* part : parts) EXPECT_TRUE(IsUnder(part, *clone));
        for (auto& z : c->Zombies) EXPECT_TRUE(IsUnder(z.Get(), *clone));
        for (auto& b : c->boss) EXPECT_TRUE(IsUnder(b.Get(), *clone));
        world.Destroy(*clone);
        world.Step(FRAME);
    }
}

// The board camera must see the pad, the sell area and the tower near the middle
// of its view, whatever field of view the screen gives it.
TEST_F(ContentStageTest, BoardCameraSeesPadSellAreaAndTower) {
    // Turning the +z axis by the camera's angles gives its direction of view, and the angle to
    // each object is measured from that.
    const Vec3 forward = engine::Quat::Euler(game::BoardCamera::EULER) * Vec3{0, 0, 1};
    ForEachStage([&](int, GameObject&, game::LevelController& c) {
        std::vector<GameObject*> seen = {c.recycle.Get(), c.playerTower.Get()};
        for (game::Tile* tile : c.pad->GetComponentsInChildren<game::Tile>(true)) seen.push_back(&tile->Owner());
        for (GameObject* o : seen) {
            float angle = Vec3::Angle(forward, o->GetTransform().Position() - BOARD_CAMERA);
            // A cone of 15 degrees around the view axis. No field of view enters the test, so it
            // does not depend on the screen's shape.
            EXPECT_LT(angle, 15) << o->name;
        }
    });
}

// The drag ray from the board camera must reach every tile through the troop
// standing on it, and the shown sell area must catch a drop.
TEST_F(ContentStageTest, BoardCameraRayReachesEveryTileThroughItsTroopAndTheSellArea) {
    auto troopTemplate = Template(game::Character::TemplatePath(5, 5));  // the largest troop
    ASSERT_NE(troopTemplate, nullptr);
    for (int stage = 1; stage <= StageLayout::STAGE_COUNT; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        auto clone = world.Instantiate(*Template(StagePath(stage)));
        auto* c = clone->GetComponent<game::LevelController>();
        for (game::Tile* tile : c->pad->GetComponentsInChildren<game::Tile>(true)) {
            // Troops stay on the tiles already tested, so later rays may also have to pass the
            // neighbours' models.
            world.Instantiate(*troopTemplate, &tile->Owner());
            auto hit = RayFromBoardCamera(tile->Owner().GetTransform().Position());
            ASSERT_TRUE(hit.has_value()) << tile->Owner().name;
            // The first thing hit must be the tile itself, neither the troop on it nor another
            // tile.
            EXPECT_EQ(&hit->collider->Owner(), &tile->Owner());
        }
        // The area has zero scale in the template, so it is opened here as for a drag; otherwise
        // the ray would have nothing to hit.
        c->recycle->GetTransform().SetLocalScale({1, 1, 1});
        auto hit = RayFromBoardCamera(c->recycle->GetTransform().Position() + Vec3{0, 0.1f, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->Owner().tag, "Sell");
        // The stages share the same pad centre, so this clone has to go before the next one is
        // built, or its colliders would stand in the way of the new rays.
        world.Destroy(*clone);
        world.Step(FRAME);
    }
}

// From the first frame of a round the player sees the zombies come in: at the
// round camera's pose each spawner, with a zombie's height above it, lies below
// the HUD row, and the pad with its troops and the tower stay above the bottom.
TEST_F(ContentStageTest, RoundCameraSeesTheSpawnLineBelowTheHudAndThePadOnScreen) {
    constexpr engine::Vec2 SCREEN{1080, 1920};
    constexpr float ZOMBIE_TOP = 4;  // the tallest plain zombie with its health bar
    auto cameraObject = world.CreateObject("Round Camera");
    cameraObject->GetTransform().SetPosition(game::RoundRules::ROUND_CAMERA_POSITION);
    cameraObject->GetTransform().SetEulerAngles(game::RoundRules::ROUND_CAMERA_EULER);
    auto camera = cameraObject->AddComponent<engine::Camera>();
    // The vertical field of view is worked out from the game's default height and this screen's
    // ratio, 1080 / 1920 = 0.5625, as a portrait phone needs.
    camera->fieldOfView = game::GameManager::CalcVertivalFOV(game::GameManager().height, SCREEN.x / SCREEN.y);
    // Gives the height on screen and checks on the way that the point is in front of the camera
    // and between the left and right edges. The -1 for no result fails the "above the bottom"
    // checks; for spawners the inner check already reports it.
    auto screenY = [&](Vec3 p) {
        auto at = camera->WorldToScreenPoint(p, SCREEN);
        EXPECT_TRUE(at && at->x >= 0 && at->x <= SCREEN.x) << p.x << "," << p.y << "," << p.z;
        return at ? at->y : -1.0f;
    };
    // Screen y grows upward while HUD_BOTTOM is measured down from the top, hence the subtraction.
    const float hudBottom = SCREEN.y - GameplayTemplate::HUD_BOTTOM;
    ForEachStage([&](int, GameObject&, game::LevelController& c) {
        for (auto& s : c.spawnner) {
            const Vec3 p = s->Owner().GetTransform().Position();
            // Uses the top of a zombie standing at the spawner and not its feet, so its head and
            // health bar must clear the HUD too.
            EXPECT_LT(screenY(p + Vec3{0, ZOMBIE_TOP, 0}), hudBottom) << s->Owner().name;
        }
        for (game::Tile* tile : c.pad->GetComponentsInChildren<game::Tile>(true))
            EXPECT_GT(screenY(tile->Owner().GetTransform().Position()), 0) << tile->Owner().name;
        EXPECT_GT(screenY(c.playerTower->GetTransform().Position()), 0);
    });
}

// A zombie walks straight ahead from its spawner; it must cross the finish zone.
TEST_F(ContentStageTest, EverySpawnersLaneCrossesTheFinishZone) {
    for (int stage = 1; stage <= StageLayout::STAGE_COUNT; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        auto clone = world.Instantiate(*Template(StagePath(stage)));
        auto* c = clone->GetComponent<game::LevelController>();
        auto* physics = world.System<engine::Physics>();
        // The clone has not been through a step yet, so its colliders are placed before the
        // overlap test.
        physics->SyncTransforms();
        for (auto& s : c->spawnner) {
            Vec3 p = s->Owner().GetTransform().Position();
            // The lane keeps the spawner's x all the way, so a single point at the finish line,
            // one unit up, stands for the whole walk.
            Vec3 atFinish{p.x, 1, StageLayout::FINISH_CENTER.z};
            bool crosses = false;
            // The sphere may touch other colliders as well, so it is enough that one of them is
            // the finish trigger.
            for (engine::Collider* col : physics->OverlapSphere(atFinish, 0.4f))
                crosses = crosses || (col->isTrigger && col->Owner().tag == "Finished");
            EXPECT_TRUE(crosses) << s->Owner().name;
        }
        world.Destroy(*clone);
        world.Step(FRAME);
    }
}

// ---- Catalogue and preview ----

TEST(ContentCatalogueTest, EveryTroopHasCopyAndRatingsThatRiseWithTier) {
    std::set<std::string> names;
    for (int type = 0; type < TroopCatalogue::TYPE_COUNT; type++) {
        for (TROOP_RATING rating : {TROOP_RATING::DAMAGE, TROOP_RATING::RANGE, TROOP_RATING::FIRE_RATE}) {
            auto stars = TroopCatalogue::Ratings(type, rating);
            // Sorted allows equal neighbours, so a tier may keep a rating but not lose a star. It
            // also makes the front the lowest and the back the highest value, which is why
            // checking those two covers the range.
            EXPECT_TRUE(std::is_sorted(stars.begin(), stars.end())) << type;
            EXPECT_GE(stars.front(), 1);
            EXPECT_LE(stars.back(), TroopCatalogue::MAX_STARS);
        }
        for (int tier = 1; tier <= TroopCatalogue::TIER_COUNT; tier++) {
            const TroopEntry& e = TroopCatalogue::Entry(type, tier);
            EXPECT_FALSE(e.name.empty());
            EXPECT_FALSE(e.description.empty());
            names.insert(e.name);
        }
    }
    // Six types with five tiers each; a name used twice would make the set smaller.
    EXPECT_EQ(names.size(), 30u);
}

TEST(ContentCatalogueTest, TypesDifferInProfile) {
    // The tier-1 ratings of no two types are the same.
    std::set<std::tuple<int, int, int>> profiles;
    for (int type = 0; type < TroopCatalogue::TYPE_COUNT; type++) {
        const TroopEntry& e = TroopCatalogue::Entry(type, 1);
        profiles.insert({e.damage, e.range, e.fireRate});
    }
    EXPECT_EQ(profiles.size(), 6u);
}

// The catalogue answers bad numbers more mildly than the builders do: the caller still gets an
// entry with a name and a damage of 1, and the log one WARNING instead of an ERROR.
TEST(ContentCatalogueTest, UnknownTroopGivesNeutralEntryAndWarning) {
    const std::pair<int, int> cases[] = {{-1, 1}, {6, 1}, {0, 0}, {0, 6}};
    for (auto [type, tier] : cases) {
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(tier));
        engine::Log::TakeSince();
        const TroopEntry& e = TroopCatalogue::Entry(type, tier);
        EXPECT_FALSE(e.name.empty());
        EXPECT_EQ(e.damage, 1);
        auto lines = engine::Log::TakeSince();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::WARNING);
    }
}

TEST_F(ContentTest, PreviewRigListsEachModelAtItsTypeAndTierAndShowsOne) {
    auto rig = PreviewModels::Build(world);
    ASSERT_TRUE(rig->InWorld());
    auto* preview = rig->GetComponent<game::TroopPreview>();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->skins.size(), 30u);
    for (int type = 0; type < 6; type++)
        for (int tier = 1; tier <= 5; tier++) {
            // Skins are grouped by type with the five tiers side by side. The recruit screen's
            // cards are ordered differently, by row with the six types side by side, so an index
            // of one cannot be used for the other.
            auto& skin = preview->skins[static_cast<size_t>(type * 5 + tier - 1)];
            ASSERT_TRUE(skin.Alive());
            EXPECT_TRUE(IsUnder(skin.Get(), *rig));
            EXPECT_EQ(skin->name, game::TroopName(type) + "_0" + std::to_string(tier));
            EXPECT_FALSE(skin->ActiveSelf());
            EXPECT_GT(skin->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 10u);
        }
    preview->SetTroop(2, 3);
    // Type 2 at tier 3 is index 2 * 5 + 3 - 1 = 12, and every other skin must stay hidden.
    for (size_t i = 0; i < preview->skins.size(); i++) EXPECT_EQ(preview->skins[i]->ActiveSelf(), i == 12) << i;
    EXPECT_EQ(rig->GetComponentsInChildren<engine::Collider>(true).size(), 0u);
}

// Each model, swayed to either side, stays inside both pictures that show the
// rig: the recruit screen's portrait box and the new-troop popup's wide one.
TEST_F(ContentTest, PreviewCameraFramesEveryModelThroughItsSway) {
    auto rig = PreviewModels::Build(world);
    auto* preview = rig->GetComponent<game::TroopPreview>();
    GameObject* turntable = rig->GetTransform().Find("Turntable");
    GameObject* cameraObject = rig->GetTransform().Find("PreviewCamera");
    // The rig's parts are found by name, so renaming either object stops the test here and not at
    // a null pointer further down.
    ASSERT_TRUE(preview && turntable && cameraObject);
    const auto* camera = cameraObject->GetComponent<engine::Camera>();
    // One picture is taller than wide and the other wider than tall, so a model has to fit at both
    // ratios.
    const std::vector<engine::Vec2> pictures = {{300, 340}, {540, 400}};
    for (int type = 0; type < 6; type++)
        for (int tier = 1; tier <= 5; tier++) {
            // Has to come first: the mesh search below skips inactive objects and would find
            // nothing on a hidden skin, leaving the loop with nothing to check.
            preview->SetTroop(type, tier);
            GameObject& skin = *preview->skins[static_cast<size_t>(type * 5 + tier - 1)];
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
                turntable->GetTransform().SetLocalEulerAngles({0, PreviewModels::SwayAngle(t), 0});
                for (auto* mesh : skin.GetComponentsInChildren<engine::MeshRenderer>(false))
                    for (float x : {-0.5f, 0.5f})
                        for (float y : {-0.5f, 0.5f})
                            for (float z : {-0.5f, 0.5f})
                                for (engine::Vec2 size : pictures) {
                                    auto at = camera->WorldToScreenPoint(
                                        mesh->Owner().GetTransform().TransformPoint({x, y, z}), size);
                                    ASSERT_TRUE(at.has_value());
                                    EXPECT_TRUE(at->x >= 0 && at->x <= size.x && at->y >= 0 && at->y <= size.y)
                                        << skin.name << " " << mesh->Owner().name << " at sway " << t << " in "
                                        << size.x << "x" << size.y;
                                }
            }
        }
}

// The rig is the preview camera's alone, and the game camera never draws it.
TEST_F(ContentTest, PreviewRigLiesOnTheLayerOnlyItsCameraDraws) {
    auto rig = PreviewModels::Build(world);
    const int layer = engine::LayerMask::NameToLayer(PreviewModels::LAYER);
    // A negative number would mean that the layer name is unknown.
    ASSERT_GE(layer, 0);
    // Starts at the root and goes through all parts, since one part left on another layer would be
    // missing from the preview picture.
    Visit(*rig, [&](const GameObject& o) { EXPECT_EQ(o.layer, layer) << o.name; });
    const auto* camera = rig->GetTransform().Find("PreviewCamera")->GetComponent<engine::Camera>();
    EXPECT_TRUE(engine::Camera::MaskDraws(camera->cullingMask, layer));
    EXPECT_FALSE(engine::Camera::MaskDraws(camera->cullingMask, 0)) << "the stage's default layer";
}

}  // namespace
}  // namespace content
