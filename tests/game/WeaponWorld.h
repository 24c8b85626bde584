#pragma once
// A small world for the weapon, projectile and commander tests: physics and
// animation, a GameManager in play with the real bullet and commander
// templates, an AudioManager whose sounds are recorded by SFX name, a
// ParticleManager with the real effects, hand-built troops of every weapon
// class, and test zombies: a sphere collider on the "Enemy" layer with a probe
// that records every "AddDamage".
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/combat/CommanderTemplates.h"
#include "content/combat/ProjectileTemplates.h"
#include "content/effects/Effects.h"
#include "engine/PrefsTestFolder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingAudio.h"
#include "game/combat/Bazooka.h"
#include "game/combat/Bomber.h"
#include "game/combat/Flamethrower.h"
#include "game/combat/Gunner.h"
#include "game/combat/Sniper.h"
#include "game/combat/Technician.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace game::weapon_test {

// Exact in binary, so cooldowns and timers add up without drift.
constexpr double FRAME = 1.0 / 64;
constexpr int ENEMY_LAYER = 8;
constexpr float SHOOT_LENGTH = 0.25f;
constexpr float SHOOT_EVENT = 0.05f;
const engine::Vec3 MUZZLE_OFFSET{0.3f, 1, 0.5f};
const engine::Vec3 MUZZLE2_OFFSET{-0.3f, 1, 0.5f};

// Stands in for a zombie's Enemy: records every "AddDamage" and, with a
// finite health, switches its collider off at death as a zombie does.
class DamageProbe : public engine::Behaviour<DamageProbe> {
public:
    static constexpr const char* TYPE_NAME = "DamageProbe";
    bool OnMessage(std::string_view name, const std::any& arg) override {
        if (name != "AddDamage") return false;
        const float* damage = std::any_cast<float>(&arg);
        if (!damage) return true;
        hits.push_back(*damage);
        health -= *damage;
        if (health <= 0)
            if (auto* collider = Owner().GetComponent<engine::Collider>()) collider->SetEnabled(false);
        return true;
    }
    std::vector<float> hits;
    float health = std::numeric_limits<float>::infinity();
};

// What a troop template sets beyond the weapon class.
struct TroopSetup {
    float range = 20;
    float fireRate = 0.5f;
    float angle = 360;
    int star = 1;
    float damage = 10;
    bool secondBarrel = false;  // Technician only
};

class WeaponWorld : public ::testing::Test {
protected:
    WeaponWorld() : world(engine::WorldOptions{.dataFolder = folder.Path(), .seed = 7}), scope(world) {
        engine::Log::TakeSince();
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<engine::Physics>(world));
        world.AddSystem(engine::World::SystemSlot::ANIMATION, std::make_shared<engine::AnimationSystem>(world));
        world.Services().audio = audio;
        content::Effects::Register(world);
        content::ProjectileTemplates::Register(world);
        content::CommanderTemplates::Register(world);
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        content::CommanderTemplates::Assign(*gm, world);
        auto camera = world.CreateObject("Main Camera");
        camera->GetTransform().SetPosition({-0.5f, 38.6f, 30.5f});
        camera->GetTransform().SetEulerAngles({40, 180, 0});
        gm->cam = camera->AddComponent<engine::Camera>();
        gm->SetIsGameplay(true);
        sound = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        HearEverything();
        world.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(std::ceil(seconds / FRAME))); }
    // Queries in the same frame see colliders moved since its start.
    void Sync() { world.System<engine::Physics>()->SyncTransforms(); }

    // A zombie standing at `at`.
    DamageProbe& Zombie(engine::Vec3 at, float radius = 0.5f) {
        auto o = world.CreateObject("Zombie");
        o->layer = ENEMY_LAYER;
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        probes.push_back(o->AddComponent<DamageProbe>());
        return *probes.back();
    }

    // A troop of weapon class W at `at`, facing -Z as troops stand on the pad,
    // cloned from a template as the board does: animator with "Shoot" (its event
    // fires the shot, except for the flamethrower), tracer for the gun classes,
    // muzzles, flame jet, and the grenade template for the bomb throwers.
    template <class W>
    W& Troop(engine::Vec3 at, TroopSetup setup = {}) {
        std::shared_ptr<engine::GameObject> tpl = std::make_shared<engine::GameObject>(std::string(W::TYPE_NAME));
        tpl->GetTransform().SetLocalEulerAngles({0, 180, 0});
        AddAnimator(*tpl, !std::is_same_v<W, Flamethrower>);
        if constexpr (std::is_base_of_v<GunWeapon, W>) tpl->AddComponent<engine::LineRenderer>();
        auto weapon = tpl->AddComponent<W>();
        weapon->fireRate = setup.fireRate;
        weapon->viewDistance = setup.range;
        weapon->viewAngle = setup.angle;
        weapon->star = setup.star;
        auto muzzle = AddChild(*tpl, "Muzzle", MUZZLE_OFFSET);
        if constexpr (std::is_base_of_v<GunWeapon, W>) weapon->gunDamage = setup.damage;
        if constexpr (std::is_same_v<W, Gunner> || std::is_same_v<W, Sniper>) weapon->muzzle = muzzle;
        if constexpr (std::is_same_v<W, Technician>) {
            weapon->muzzle1 = muzzle;
            if (setup.secondBarrel) weapon->muzzle2 = AddChild(*tpl, "Muzzle2", MUZZLE2_OFFSET);
        }
        if constexpr (std::is_base_of_v<BombWeapon, W>) {
            weapon->muzzle = muzzle;
            weapon->bombDamage = setup.damage;
            weapon->airTime = 0.5f;
            weapon->radiusBomb = 3;
            weapon->bombGO = world.Resources().Load(content::ProjectileTemplates::GRENADE_PATH).prefab;
        }
        if constexpr (std::is_same_v<W, Flamethrower>) {
            weapon->muzzle = muzzle;
            weapon->gunDamage = setup.damage;
            auto jet = AddChild(*muzzle, "Flame", {});
            engine::ParticleSystem settings;
            settings.playOnAwake = false;
            settings.looping = true;  // a jet, as the troop models build it
            weapon->flameVFX.emplace_back(jet->AddComponent<engine::ParticleSystem>(settings));
        }
        std::shared_ptr<engine::GameObject> troop = world.Instantiate(*tpl);
        troop->GetTransform().SetPosition(at);
        return *troop->GetComponentShared<W>();
    }

    // Sounds since the last call: SFX names, and "FLAME START" / "FLAME STOP".
    std::vector<std::string> Sounds() {
        return audio->TakeLines([](const std::string& clip) { return clip; });
    }
    static std::string Name(SFX sfx) { return engine::EnumNames<SFX>::NAMES[static_cast<size_t>(sfx)]; }
    int Count(const std::string& sfx) {
        int n = 0;
        for (const std::string& s : Sounds()) n += s == sfx;
        return n;
    }
    // Live objects of that name anywhere in the scene.
    std::vector<engine::GameObject*> Named(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
            if (o.name == name && !o.Destroyed()) out.push_back(&o);
            for (auto& child : o.GetTransform().Children()) visit(*child);
        };
        for (auto& root : world.Roots()) visit(*root);
        return out;
    }
    static void ExpectNear(engine::Vec3 got, engine::Vec3 want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }

    PrefsTestFolder folder;
    engine::World world;
    engine::World::Scope scope;
    std::shared_ptr<engine::RecordingAudio> audio = std::make_shared<engine::RecordingAudio>();
    std::shared_ptr<GameManager> gm;
    std::shared_ptr<AudioManager> sound;
    std::vector<std::shared_ptr<DamageProbe>> probes;

private:
    static std::shared_ptr<engine::GameObject> AddChild(engine::GameObject& parent, const std::string& name,
                                                        engine::Vec3 at) {
        auto o = std::make_shared<engine::GameObject>(name);
        o->GetTransform().SetParent(&parent, false);
        o->GetTransform().SetLocalPosition(at);
        return o;
    }
    static void AddAnimator(engine::GameObject& o, bool shootEvent) {
        auto animator = o.AddComponent<engine::Animator>();
        animator->AddState({"Idle", 1, true, "", {}, {}});
        engine::AnimationState shoot{"Shoot", SHOOT_LENGTH, false, "Idle", {}, {}};
        if (shootEvent) shoot.events.push_back({SHOOT_EVENT, "Shoot"});
        animator->AddState(shoot);
        animator->defaultState = "Idle";
    }
    // Every effect reaches the recorder, named by its SFX value.
    void HearEverything() {
        sound->audioSourceSFX = std::make_shared<SoundSource>();
        sound->audioSourceBGM = std::make_shared<SoundSource>();
        sound->audioSourceFlame = std::make_shared<SoundSource>();
        sound->SFXClip.clear();
        for (const char* name : engine::EnumNames<SFX>::NAMES)
            sound->SFXClip.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{name, 1}));
        sound->BGMClip = {std::make_shared<engine::AudioClip>(engine::AudioClip{"BGM", 1}),
                          std::make_shared<engine::AudioClip>(engine::AudioClip{"Flamethrower", 1})};
    }
};

}  // namespace game::weapon_test
