#include "content/combat/ZombieParts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Primitives.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Enemy.h"
#include "game/combat/HealthBarView.h"
#include "game/presentation/HitFeedback.h"
#include "game/presentation/LookAtCamera.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;
using P = Primitives;

constexpr float DEFAULT_HEIGHT = 2.6f;
constexpr float BAR_GAP = 0.5f;  // between the crown and the bar
constexpr float WALK_SECONDS = 1.1f;
constexpr float PI = 3.14159265f;
constexpr Color BAR_BACK{0.08f, 0.08f, 0.08f, 1};
constexpr Color BAR_FILL{0.85f, 0.16f, 0.12f, 1};
constexpr Color BOSS_BAR_FILL{0.75f, 0.2f, 0.85f, 1};
constexpr Color COIN_GOLD{1, 0.82f, 0.2f, 1};
constexpr Color COIN_RIM{0.8f, 0.55f, 0.1f, 1};
constexpr Color ASH{0.34f, 0.33f, 0.31f, 1};
constexpr Color BOSS_ASH{0.22f, 0.2f, 0.22f, 1};
constexpr float STRIDE_DEGREES = 28;
constexpr float ARM_SWING_DEGREES = 12;
constexpr float FLINCH_DEGREES = 22;  // the body's jolt back at a hit
constexpr float FLINCH_SHIFT = 0.25f;
constexpr float SINK_FROM = 0.6f;  // share of the fall after which the body sinks away

float ShadowDiameter(float height) { return 0.75f * height; }

int Clamped(int index) { return std::clamp(index, 0, 99); }

float BodyHeight(const GameObject& zombie) {
    auto* capsule = zombie.GetComponent<engine::CapsuleCollider>();
    return capsule && capsule->height > 0 ? capsule->height : DEFAULT_HEIGHT;
}

engine::Ref<engine::Image> HealthBar(GameObject& zombie, float height, bool boss) {
    const float width = boss ? 3.2f : 1.4f;
    GameObject& bar = P::Node(zombie, "HealthBar", {0, height + BAR_GAP, 0});
    bar.AddComponent<game::LookAtCamera>();
    P::Box(bar, "Back", {0, 0, 0}, {width + 0.1f, 0.26f, 0.03f}, BAR_BACK);
    GameObject& fillNode = P::Node(bar, "Fill");
    auto fill = fillNode.AddComponent<engine::Image>();
    fill->filled = true;
    fill->fillAmount = 1;
    fill->raycastTarget = false;
    // In front of the back plate: the bar turns its +Z to the camera.
    GameObject& mesh = P::Glow(fillNode, "Bar", PRIMITIVE::CUBE, {0, 0, 0.03f}, {width, 0.16f, 0.03f},
                               boss ? BOSS_BAR_FILL : BAR_FILL);
    auto view = fillNode.AddComponent<game::HealthBarView>();
    view->fill = fill;
    view->bar = &mesh;
    view->width = width;
    return fill;
}

engine::Ref<GameObject> Coin(GameObject& zombie, float height) {
    GameObject& coin = P::Node(zombie, "Coin", {0, height * 0.6f, 0});
    P::Glow(coin, "Disc", PRIMITIVE::CYLINDER, {0, 0, 0}, {0.8f, 0.08f, 0.8f}, COIN_GOLD, {90, 0, 0});
    P::Box(coin, "Mark", {0, 0, 0.05f}, {0.16f, 0.4f, 0.02f}, COIN_RIM);
    coin.SetActive(false);
    return &coin;
}

// The parts a walk moves, looked up once per zombie: each clone's animator holds
// its own copy of the pose, and the body's slot tells at once whether what was
// found is still this zombie's.
struct WalkParts {
    GameObject* body = nullptr;
    size_t slot = 0;
    std::array<GameObject*, 4> limbs{};  // hips L, R, shoulders L, R
    const game::HitFeedback* feedback = nullptr;

    bool Find(GameObject& o) {
        const auto& children = o.GetTransform().Children();
        if (body && slot < children.size() && children[slot].get() == body) return true;
        body = o.GetTransform().Find("Body");
        if (!body) return false;
        slot = static_cast<size_t>(body->GetTransform().SiblingIndex());
        const std::array<const char*, 4> names = {"HipL", "HipR", "ShoulderL", "ShoulderR"};
        for (size_t i = 0; i < names.size(); i++) limbs[i] = body->GetTransform().Find(names[i]);
        feedback = o.GetComponent<game::HitFeedback>();
        return true;
    }
};

// A shamble: the body sways and bobs, the legs stride and the arms swing as
// they reach; a hit jolts the body back for a moment.
engine::AnimationState Walk() {
    engine::AnimationState walk{"Walk", WALK_SECONDS, true, "", {}, {}};
    // Every zombie on the field runs this each frame: the forward lean is turned once.
    static const engine::Quat LEAN = engine::Quat::AngleAxis(4, {1, 0, 0});
    walk.pose = [parts = WalkParts{}](GameObject& o, float t) mutable {
        if (!parts.Find(o)) return;
        const float sway = std::sin(2 * PI * t);
        const float flinch = parts.feedback ? parts.feedback->Flinch() : 0;
        engine::Quat lean = LEAN * engine::Quat::AngleAxis(7 * sway, {0, 0, 1});
        if (flinch > 0) lean = engine::Quat::AngleAxis(-FLINCH_DEGREES * flinch, {1, 0, 0}) * lean;
        parts.body->GetTransform().SetLocalRotation(lean);
        parts.body->GetTransform().SetLocalPosition({0, 0.06f * std::fabs(sway), -FLINCH_SHIFT * flinch});
        for (size_t i = 0; i < parts.limbs.size(); i++) {
            if (!parts.limbs[i]) continue;
            const float side = i % 2 == 0 ? 1.0f : -1.0f;  // left and right swing apart
            const float reach = i < 2 ? STRIDE_DEGREES : ARM_SWING_DEGREES;
            parts.limbs[i]->GetTransform().SetLocalEulerAngles({side * reach * sway, 0, 0});
        }
    };
    return walk;
}

// Falls back and sinks while the coin rises and spins; at the end the body
// sinks into the ground and its shadow shrinks away, and the end removes the zombie.
engine::AnimationState Die(float height) {
    engine::AnimationState die{game::Enemy::DIE_STATE, ZombieParts::DIE_SECONDS, false, "", {}, {}};
    die.events.push_back({ZombieParts::DIE_SECONDS, "Die"});
    const float coinBase = height * 0.6f;
    die.pose = [height, coinBase](GameObject& o, float t) {
        const float fall = 1 - (1 - t) * (1 - t);
        const float gone = std::clamp((t - SINK_FROM) / (1 - SINK_FROM), 0.0f, 1.0f);
        if (GameObject* body = o.GetTransform().Find("Body")) {
            body->GetTransform().SetLocalEulerAngles({-82 * fall, 0, 0});
            body->GetTransform().SetLocalPosition({0, -0.12f * height * t - 0.3f * height * gone * gone, 0});
        }
        if (GameObject* shadow = o.GetTransform().Find("Shadow")) {
            const float s = ShadowDiameter(height) / 10 * (1 - gone);
            shadow->GetTransform().SetLocalScale({s, 1, s});
        }
        if (GameObject* coin = o.GetTransform().Find("Coin")) {
            coin->GetTransform().SetLocalPosition({0, coinBase + 1.6f * fall, 0});
            coin->GetTransform().SetLocalEulerAngles({0, 540 * t, 0});
        }
    };
    return die;
}

engine::Ref<engine::Animator> Animations(GameObject& zombie, float height) {
    auto animator = zombie.AddComponent<engine::Animator>();
    animator->AddState(Walk());
    animator->AddState(Die(height));
    animator->defaultState = "Walk";
    return animator;
}
}  // namespace

float ZombieParts::Health(int index, bool boss) {
    const float i = static_cast<float>(Clamped(index));
    return boss ? 2500 * (i + 1) : 50 + 10 * i;
}

float ZombieParts::Speed(int index, bool boss) {
    const float i = static_cast<float>(Clamped(index));
    return boss ? 1.2f + 0.2f * i : 2.0f + 0.1f * i;
}

void ZombieParts::Arm(GameObject& zombie, int index, bool boss) {
    const float height = BodyHeight(zombie);
    auto enemy = zombie.AddComponent<game::Enemy>();
    enemy->SetHealth(Health(index, boss));
    enemy->maxHealth = Health(index, boss);
    enemy->speed = Speed(index, boss);
    enemy->dieMaterial = boss ? BOSS_ASH : ASH;
    enemy->fillHealth = HealthBar(zombie, height, boss);
    enemy->coinGO = Coin(zombie, height);
    enemy->anim = Animations(zombie, height);
    // Last of the parts, so it is never taken for the body's look.
    P::Shadow(zombie, {0, 0.04f, 0}, ShadowDiameter(height), 0.45f);
    // After the Enemy: it hears each hit once the zombie has taken it.
    auto feedback = zombie.AddComponent<game::HitFeedback>();
    feedback->boss = boss;
    feedback->height = height;
}

}  // namespace content
