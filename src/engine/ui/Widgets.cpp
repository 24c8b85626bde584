/*
 * Gives three UI widgets their behaviour: what they expose to the reflector, how a new value
 * reaches the linked graphic and how listeners hear of it. Switch and Slider store the value
 * first, then update the graphic, then call listeners, so a listener sees the finished state.
 * Click, SetIsOn and SetValue run whatever interactable holds, so the caller decides whether input
 * counts.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Property<bool>("pressed", [this] { return IsPressed(); });
    r.Method("Click", [this] { Click(); });
}

std::string Button::ConsoleText() const {
    // A button without an owner also reads as hidden.
    auto owner = OwnerShared();
    bool shown = owner && owner->ActiveInHierarchy();
    return std::string(interactable ? "interactable" : "disabled") + (shown ? "" : " hidden");
}

void Button::Click() {
    // A listener may add or clear listeners (a screen rebinding its buttons).
    auto snapshot = listeners;
    for (auto& listener : snapshot)
        if (listener) listener();
}

void Button::ClickLocked() {
    auto snapshot = lockedListeners;
    for (auto& listener : snapshot)
        if (listener) listener();
}

void Switch::Reflect(Reflector& r) {
    r.Property<bool>(
        "isOn", [this] { return IsOn(); }, [this](bool v) { SetIsOn(v); });
    r.Field("interactable", interactable);
    r.Field("onGraphic", onGraphic);
    r.Method("Toggle", [this] { Toggle(); });
}

void Switch::Awake() { ShowValue(); }

void Switch::SetIsOn(bool value) {
    // Ends the recursion when a listener sets the same value again.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    auto snapshot = listeners;
    for (auto& listener : snapshot)
        if (listener) listener(isOn);
}

void Switch::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowValue();
}

void Switch::ShowValue() {
    if (auto graphic = onGraphic.Lock()) graphic->SetActive(isOn);
}

void Slider::Reflect(Reflector& r) {
    r.Property<float>(
        "value", [this] { return Value(); }, [this](float v) { SetValue(v); });
    r.Property<float>("normalizedValue", [this] { return NormalizedValue(); });
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("interactable", interactable);
    r.Field("fill", fill);
}

std::string Slider::ConsoleText() const { return ValueToText(engine::Value(value)); }

void Slider::Awake() { ShowValue(); }

void Slider::SetValue(float v) {
    // The ends may be reversed: with minValue 10 and maxValue 0, an input of 12 becomes 10. NaN
    // takes the lower end.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    float clamped = std::isnan(v) ? lo : Clamp(v, lo, hi);
    // Must be compared before the assignment below. The fill is refreshed even without a change,
    // since the range may have been edited.
    bool changed = clamped != value;
    value = clamped;
    ShowValue();
    if (!changed) return;
    auto snapshot = listeners;
    for (auto& listener : snapshot)
        if (listener) listener(value);
}

float Slider::NormalizedValue() const {
    float range = maxValue - minValue;
    // Equal ends or a NaN range give 0 instead of a division by zero. A reversed range still
    // works: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    if (!(std::fabs(range) > 0)) return 0;
    return Clamp01((value - minValue) / range);
}

void Slider::ShowValue() {
    if (auto image = fill.Lock()) image->fillAmount = NormalizedValue();
}

}  // namespace engine
