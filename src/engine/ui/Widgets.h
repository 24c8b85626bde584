#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A tappable button: a click is a press and release on it while it can receive input.
class Button : public Behaviour<Button> {
public:
    static constexpr const char* TYPE_NAME = "Button";
    void Reflect(Reflector& r) override;
    // "interactable" or "disabled", then " hidden" when not active in the scene.
    std::string ConsoleText() const override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted when not interactable, darkened while pressed

    void AddListener(std::function<void()> onClick) { listeners.push_back(std::move(onClick)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Runs the listeners, as a completed tap does.
    void Click();

    // A tap on the button while it is not interactable runs these instead, so a
    // locked button can say why; the click listeners never run then.
    void AddLockedListener(std::function<void()> onTap) { lockedListeners.push_back(std::move(onTap)); }
    void ClickLocked();
    // Whether a tap does anything: interactable, or locked with something to say.
    bool Reacts() const { return interactable || !lockedListeners.empty(); }

    // True while a press that began on the button is held over it; the UI
    // system sets it, the front end draws the pressed look from it.
    bool IsPressed() const { return pressed; }
    void SetPressed(bool value) { pressed = value; }

private:
    void OnDisable() override { pressed = false; }
    std::vector<std::function<void()>> listeners;
    std::vector<std::function<void()>> lockedListeners;
    bool pressed = false;
};

// An on/off switch; its change event fires only when the value changes.
class Switch : public Behaviour<Switch> {
public:
    static constexpr const char* TYPE_NAME = "Switch";
    void Reflect(Reflector& r) override;
    std::string ConsoleText() const override { return isOn ? "on" : "off"; }

    bool interactable = true;
    Ref<GameObject> onGraphic;  // shown while on

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void AddListener(std::function<void(bool)> onChanged) { listeners.push_back(std::move(onChanged)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Toggle() { SetIsOn(!isOn); }

private:
    void Awake() override;
    void ShowValue();
    bool isOn = true;
    std::vector<std::function<void(bool)>> listeners;
};

// A value in a range, shown as a filled bar; the value is always clamped.
class Slider : public Behaviour<Slider> {
public:
    static constexpr const char* TYPE_NAME = "Slider";
    void Reflect(Reflector& r) override;
    std::string ConsoleText() const override;

    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    Ref<Image> fill;  // its fillAmount follows the normalised value

    float Value() const { return value; }
    void SetValue(float v);
    float NormalizedValue() const;
    void AddListener(std::function<void(float)> onChanged) { listeners.push_back(std::move(onChanged)); }

private:
    void Awake() override;
    void ShowValue();
    float value = 0;
    std::vector<std::function<void(float)>> listeners;
};

}  // namespace engine
