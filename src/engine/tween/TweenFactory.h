#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// Tweens on scene objects and on any value reached through a getter and a setter.
// Each registers on its target's world and returns an empty handle when the
// target is gone or lives outside every world (a template). The default ease is
// out-quad; the tween ends quietly, without its callback, when the target is destroyed.
namespace engine::tween {

// World position; SetRelative makes `end` an offset.
TweenHandle Move(GameObject& object, Vec3 end, float duration);
TweenHandle MoveLocal(GameObject& object, Vec3 end, float duration);
// Only the Y coordinate; the others stay free for other code to change meanwhile.
TweenHandle MoveY(GameObject& object, float endY, float duration);
TweenHandle MoveLocalY(GameObject& object, float endY, float duration);
// Turns toward the Euler rotation (degrees) the short way round; SetRelative adds
// `eulerEnd` to the start angles.
TweenHandle Rotate(GameObject& object, Vec3 eulerEnd, float duration);
TweenHandle RotateLocal(GameObject& object, Vec3 eulerEnd, float duration);
// Local scale.
TweenHandle Scale(GameObject& object, Vec3 end, float duration);
// Kicks the local scale by `punch` and springs back to where it was: `vibrato`
// swings over the duration, fading out; `elasticity` (0..1) is how far each swing
// goes past the start the other way. The ease is not used.
TweenHandle PunchScale(GameObject& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Moves the world position to `end` in `count` hops (at least one) of height
// `power` above the straight line. The ease is not used.
TweenHandle Jump(GameObject& object, Vec3 end, float power, int count, float duration);

// Any value owned by `owner` (an object or a component), which also decides the
// world and the key for Kill. Missing getter or setter: logged, empty handle.
TweenHandle Float(const RefBase& owner, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration);
TweenHandle Vector2(const RefBase& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                    float duration);
// A color, channel by channel (alpha included).
TweenHandle Tint(const RefBase& owner, std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration);

}  // namespace engine::tween
