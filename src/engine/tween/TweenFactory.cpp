/*
 * Builds tweens from pairs of closures: one reads the start value and works out the end, the other
 * writes the blended value to the target. Both share one heap-held state, filled only when the
 * tween starts, so the start is the value after any delay and not at the time of the call. Plain
 * values go through ValueTween, while rotation, punch and jump bring their own closures. Valid
 * requests end in Add, which registers the tween with the owner's world or returns an empty
 * handle.
 */
#include "engine/tween/TweenFactory.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {
constexpr float PI = 3.14159265358979f;

template <class V>
struct Range {
    V from{};
    V to{};
};

// Written so that t = 0 gives exactly `a` and t = 1 exactly `b`: a finished
// tween sits on its end value, not a rounding step away from it.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Progress outside 0 to 1 is cut off here, so a back or elastic ease does not swing a rotation
// past its ends, as it does with the other types.
Quat Mix(Quat a, Quat b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return Quat::Slerp(a, b, t);  // the short way round
}

// Gives the end of a relative tween; colours add alpha too and are not clamped here.
float Offset(float a, float b) { return a + b; }
Vec2 Offset(Vec2 a, Vec2 b) { return a + b; }
Vec3 Offset(Vec3 a, Vec3 b) { return a + b; }
Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Null for a null owner, a component whose game object is gone, or another kind of object; Add
// then starts nothing.
World* WorldOf(const Object* owner) {
    if (auto* object = dynamic_cast<const GameObject*>(owner)) return object->GetWorld();
    if (auto* component = dynamic_cast<const Component*>(owner))
        if (auto object = component->OwnerShared()) return object->GetWorld();
    return nullptr;
}

// `rawProgress`: the apply shapes its own curve over time and ignores the ease.
TweenHandle Add(const RefBase& owner, float duration, Tween::Begin begin, Tween::Apply apply,
                bool rawProgress = false) {
    World* world = WorldOf(owner.LockObject().get());
    if (!world) return {};
    auto tween = std::make_shared<Tween>(owner, duration, std::move(begin), std::move(apply));
    if (rawProgress) tween->UseRawProgress();
    return world->Tweens().Add(std::move(tween));
}

template <class V>
TweenHandle ValueTween(const RefBase& owner, std::function<V()> get, std::function<void(V)> set, V end,
                       float duration) {
    // Calling an empty std::function throws, so it is caught here and not in the middle of a
    // frame.
    if (!get || !set) {
        Log::Error("Tween: a value tween needs both a getter and a setter; nothing started");
        return {};
    }
    auto range = std::make_shared<Range<V>>();
    auto begin = [range, get = std::move(get), end](bool relative) {
        range->from = get();
        // From a start of 3 with an end of 2, a relative tween runs to 5 and a plain one to 2.
        range->to = relative ? Offset(range->from, end) : end;
    };
    auto apply = [range, set = std::move(set)](float t) { set(Mix(range->from, range->to, t)); };
    return Add(owner, duration, std::move(begin), std::move(apply));
}

// Closures reach the transform by plain pointer: the tween only runs them while
// it holds its target, which owns the transform, alive.
Ref<GameObject> RefOf(GameObject& object) { return Ref<GameObject>(&object); }

TweenHandle RotationTween(GameObject& object, Vec3 eulerEnd, float duration, bool local) {
    Transform* tr = &object.GetTransform();
    auto range = std::make_shared<Range<Quat>>();
    auto begin = [range, tr, eulerEnd, local](bool relative) {
        range->from = local ? tr->LocalRotation() : tr->Rotation();
        // Relative adds Euler angles to those of the start. Only the resulting orientation is
        // kept, so adding one full turn shows no spin.
        range->to = Quat::Euler(relative ? range->from.EulerAngles() + eulerEnd : eulerEnd);
    };
    auto apply = [range, tr, local](float t) {
        Quat q = Mix(range->from, range->to, t);
        if (local)
            tr->SetLocalRotation(q);
        else
            tr->SetRotation(q);
    };
    return Add(RefOf(object), duration, std::move(begin), std::move(apply));
}
}  // namespace

TweenHandle Move(GameObject& object, Vec3 end, float duration) {
    Transform* tr = &object.GetTransform();
    return ValueTween<Vec3>(
        RefOf(object), [tr] { return tr->Position(); }, [tr](Vec3 p) { tr->SetPosition(p); }, end, duration);
}

TweenHandle MoveLocal(GameObject& object, Vec3 end, float duration) {
    Transform* tr = &object.GetTransform();
    return ValueTween<Vec3>(
        RefOf(object), [tr] { return tr->LocalPosition(); }, [tr](Vec3 p) { tr->SetLocalPosition(p); }, end, duration);
}

TweenHandle MoveY(GameObject& object, float endY, float duration) {
    Transform* tr = &object.GetTransform();
    // Reads the position afresh on each apply and changes y alone, so other code or tweens can
    // move x and z meanwhile.
    auto set = [tr](float y) {
        Vec3 p = tr->Position();
        p.y = y;
        tr->SetPosition(p);
    };
    return ValueTween<float>(
        RefOf(object), [tr] { return tr->Position().y; }, set, endY, duration);
}

TweenHandle MoveLocalY(GameObject& object, float endY, float duration) {
    Transform* tr = &object.GetTransform();
    auto set = [tr](float y) {
        Vec3 p = tr->LocalPosition();
        p.y = y;
        tr->SetLocalPosition(p);
    };
    return ValueTween<float>(
        RefOf(object), [tr] { return tr->LocalPosition().y; }, set, endY, duration);
}

TweenHandle Rotate(GameObject& object, Vec3 eulerEnd, float duration) {
    return RotationTween(object, eulerEnd, duration, false);
}

TweenHandle RotateLocal(GameObject& object, Vec3 eulerEnd, float duration) {
    return RotationTween(object, eulerEnd, duration, true);
}

TweenHandle Scale(GameObject& object, Vec3 end, float duration) {
    Transform* tr = &object.GetTransform();
    return ValueTween<Vec3>(
        RefOf(object), [tr] { return tr->LocalScale(); }, [tr](Vec3 s) { tr->SetLocalScale(s); }, end, duration);
}

// Swings the scale around its start in a fading sine of `vibrato` full waves, at least 1.
// Elasticity scales the half waves that go against the punch: 0 removes them, 1 keeps them whole,
// and NaN or infinity counts as 1.
TweenHandle PunchScale(GameObject& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* tr = &object.GetTransform();
    auto start = std::make_shared<Vec3>();
    float swings = static_cast<float>(std::max(vibrato, 1));
    float back = std::isfinite(elasticity) ? Clamp01(elasticity) : 1.0f;
    // The relative flag is ignored, as the punch is already an offset from the start.
    auto begin = [start, tr](bool) { *start = tr->LocalScale(); };
    auto apply = [start, tr, punch, swings, back](float t) {
        // With 2 swings, t = 0.125 gives a wave of 1 and a fade of 0.875. At t = 0.375 the wave is
        // -1; an elasticity of 0.5 and a fade of 0.625 leave -0.3125 of the punch.
        float wave = std::sin(2 * PI * swings * t);
        if (wave < 0) wave *= back;
        // The fade reaches exactly zero at t = 1, so the scale ends where it began.
        tr->SetLocalScale(*start + punch * (wave * (1 - t)));
    };
    return Add(RefOf(object), duration, std::move(begin), std::move(apply), true);
}

// Moves straight from start to end and adds `count` arcs, at least 1, of height `power` to y.
TweenHandle Jump(GameObject& object, Vec3 end, float power, int count, float duration) {
    Transform* tr = &object.GetTransform();
    auto range = std::make_shared<Range<Vec3>>();
    float hops = static_cast<float>(std::max(count, 1));
    auto begin = [range, tr, end](bool relative) {
        range->from = tr->Position();
        range->to = relative ? range->from + end : end;
    };
    auto apply = [range, tr, power, hops](float t) {
        Vec3 p = Mix(range->from, range->to, t);
        // With 2 hops, t = 0.25 gives phase 0.5 and the full power; t = 0.5 gives 1, cut to 0, the
        // landing between the hops.
        float phase = t * hops;
        phase -= std::floor(phase);  // 0 at every landing, including the last
        p.y += power * std::sin(PI * phase);
        tr->SetPosition(p);
    };
    return Add(RefOf(object), duration, std::move(begin), std::move(apply), true);
}

// The owner need not be what the setter changes: it picks the world and bounds the tween's life,
// as no closure runs once it is gone. What the closures capture must stay valid while both owner
// and tween live.
TweenHandle Float(const RefBase& owner, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration) {
    return ValueTween<float>(owner, std::move(get), std::move(set), end, duration);
}

TweenHandle Vector2(const RefBase& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                    float duration) {
    return ValueTween<Vec2>(owner, std::move(get), std::move(set), end, duration);
}

// Alpha is blended like the other channels, and an overshooting ease can hand the setter values
// beyond both ends.
TweenHandle Tint(const RefBase& owner, std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration) {
    return ValueTween<Color>(owner, std::move(get), std::move(set), end, duration);
}

}  // namespace engine::tween
