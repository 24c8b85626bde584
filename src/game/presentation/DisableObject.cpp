/*
 * Adds a click listener in Awake that switches the object off; without a button it only logs a
 * warning.
 */
#include "game/presentation/DisableObject.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

void DisableObject::Awake() {
    engine::GameObject& self = Owner();
    auto* button = self.GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("DisableObject on " + self.name + " has no button to listen to");
        return;
    }
    // Held weakly, so the listener does not keep the object alive.
    button->AddListener([target = engine::Ref<engine::GameObject>(&self)] {
        if (auto o = target.Lock()) o->SetActive(false);
    });
}

}  // namespace game
