/*
 * Switches the referenced description object on at pointer enter and off at exit; an empty
 * reference does nothing.
 */
#include "game/ui/Hint.h"

#include "engine/reflect/Reflector.h"

namespace game {

void Hint::Reflect(engine::Reflector& r) { r.Field("description", description); }

void Hint::OnPointerEnter() {
    if (auto d = description.Lock()) d->SetActive(true);
}

void Hint::OnPointerExit() {
    if (auto d = description.Lock()) d->SetActive(false);
}

}  // namespace game
