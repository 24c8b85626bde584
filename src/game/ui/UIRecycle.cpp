/*
 * Writes a plus sign and the caller's text into one label, and does nothing while the label is
 * gone.
 */
#include "game/ui/UIRecycle.h"

#include "engine/reflect/Reflector.h"

namespace game {

void UIRecycle::Reflect(engine::Reflector& r) { r.Field("coinText", coinText); }

void UIRecycle::SetText(const std::string& value) {
    if (auto label = coinText.Lock()) label->text = "+" + value;
}

}  // namespace game
