#include "content/base/HideAfter.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace content {

void HideAfter::Reflect(engine::Reflector& r) { r.Field("seconds", seconds); }

void HideAfter::OnEnable() { left = seconds; }

// Real time, so a sign shown while the game is paused still goes.
void HideAfter::Update() {
    left -= GetWorld().GetTime().unscaledDeltaTime;
    if (left <= 0) Owner().SetActive(false);
}

}  // namespace content
