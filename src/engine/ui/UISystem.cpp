#include "engine/ui/UISystem.h"

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

using PointerHook = void (Component::*)();

// Calls `hook` on the object's live components; a callback may change the list.
void Send(GameObject* object, PointerHook hook) {
    if (!object || !object->ActiveInHierarchy()) return;
    auto snapshot = object->Components();
    for (auto& c : snapshot)
        if (c->IsActiveAndEnabled()) ((*c).*hook)();
}

bool IsWidget(const GameObject& object) {
    return object.GetComponent<Button>() || object.GetComponent<Switch>() || object.GetComponent<Slider>();
}

// The nearest widget at or above `hit` inside the canvas, else `hit` itself.
GameObject* WidgetOf(GameObject* hit, const GameObject* canvasObject) {
    for (GameObject* o = hit; o; o = o->GetTransform().Parent()) {
        if (IsWidget(*o)) return o;
        if (o == canvasObject) break;
    }
    return hit;
}

bool IsTarget(const GameObject& object) {
    for (auto& c : object.Components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic && graphic->raycastTarget && graphic->Enabled()) return true;
    }
    return false;
}

// Draw order: parents before children, earlier siblings first; the last hit is on
// top. Rects are laid out on the way down, so each is computed once.
void FindTopmost(GameObject& object, const Rect& parentRect, Vec2 canvasPoint, GameObject*& top) {
    if (!object.ActiveSelf()) return;
    Rect rect = parentRect;
    if (const RectTransform* own = RectTransform::Of(object)) {
        rect = layout::Within(*own, parentRect);
        if (IsTarget(object) && rect.Contains(canvasPoint)) top = &object;
    }
    for (auto& child : object.GetTransform().Children()) FindTopmost(*child, rect, canvasPoint, top);
}

bool CanReceive(const Component* widget, bool interactable) {
    return widget && widget->IsActiveAndEnabled() && interactable;
}

}  // namespace

Canvas* UISystem::FindCanvas() const {
    for (Canvas* canvas : world.Tracked<Canvas>())
        if (canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

GameObject* UISystem::Raycast(Vec2 screenPoint) const {
    Canvas* canvas = FindCanvas();
    if (!canvas) return nullptr;
    // A canvas without a raycaster takes no input, as one whose raycaster is off.
    auto* raycaster = canvas->Owner().GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->Enabled()) return nullptr;
    GameObject& root = canvas->Owner();
    Vec2 point = canvas->ScreenToCanvas(screenPoint);
    // The canvas object covers the whole canvas; its rect is not laid out in a parent.
    Rect whole{0, 0, canvas->Size().x, canvas->Size().y};
    GameObject* top = nullptr;
    if (IsTarget(root) && RectTransform::Of(root) && whole.Contains(point)) top = &root;
    for (auto& child : root.GetTransform().Children()) FindTopmost(*child, whole, point, top);
    return top;
}

bool UISystem::IsPointerOverUI() const { return Raycast(world.GetInput().PointerPosition()) != nullptr; }

void UISystem::InputPhase() {
    const Input& input = world.GetInput();
    GameObject* hit = Raycast(input.PointerPosition());
    // Callbacks may destroy the hit object; keep it alive for this phase.
    auto keep = hit ? hit->shared_from_this() : nullptr;
    UpdateHover(hit);
    if (input.PointerDown()) BeginPress(hit);
    if (input.PointerHeld()) DragSlider(input.PointerPosition());
    ShowPressed(input.PointerHeld() && !input.PointerUp() ? hit : nullptr);
    if (input.PointerUp()) EndPress(Raycast(input.PointerPosition()));
}

void UISystem::ShowPressed(GameObject* hit) {
    auto widget = pressed.lock();
    Button* button = widget ? widget->GetComponent<Button>() : nullptr;
    if (!button) return;
    Canvas* canvas = FindCanvas();
    // Sliding off the button lifts the look, as releasing there does nothing.
    const bool over = hit && WidgetOf(hit, canvas ? &canvas->Owner() : nullptr) == widget.get();
    button->SetPressed(over && CanReceive(button, button->Reacts()));
}

void UISystem::UpdateHover(GameObject* hit) {
    auto previous = hovered.lock();
    if (previous.get() == hit) return;
    hovered = hit ? std::static_pointer_cast<GameObject>(hit->shared_from_this()) : nullptr;
    Send(previous.get(), &Component::OnPointerExit);
    Send(hit, &Component::OnPointerEnter);
}

void UISystem::BeginPress(GameObject* hit) {
    pressed.reset();
    pressedHit.reset();
    if (!hit) return;
    Canvas* canvas = FindCanvas();
    GameObject* widget = WidgetOf(hit, canvas ? &canvas->Owner() : nullptr);
    pressed = std::static_pointer_cast<GameObject>(widget->shared_from_this());
    pressedHit = std::static_pointer_cast<GameObject>(hit->shared_from_this());
    Send(hit, &Component::OnPointerDown);
    // The widget hears the press too when the graphic hit is a part of it.
    if (widget != hit) Send(widget, &Component::OnPointerDown);
}

void UISystem::DragSlider(Vec2 screenPoint) {
    auto widget = pressed.lock();
    Slider* slider = widget ? widget->GetComponent<Slider>() : nullptr;
    if (!CanReceive(slider, slider && slider->interactable)) return;
    const RectTransform* rect = RectTransform::Of(*widget);
    Canvas* canvas = FindCanvas();
    if (!rect || !canvas) return;
    Rect area = rect->CanvasRect();
    if (!(area.width > 0)) return;
    float t = Clamp01((canvas->ScreenToCanvas(screenPoint).x - area.x) / area.width);
    slider->SetValue(LerpUnclamped(slider->minValue, slider->maxValue, t));
}

void UISystem::EndPress(GameObject* hit) {
    auto widget = pressed.lock();
    auto down = pressedHit.lock();
    pressed.reset();
    pressedHit.reset();
    if (!widget) return;
    if (auto* button = widget->GetComponent<Button>()) button->SetPressed(false);
    Send(down.get(), &Component::OnPointerUp);
    if (widget != down) Send(widget.get(), &Component::OnPointerUp);
    Canvas* canvas = FindCanvas();
    if (!hit || WidgetOf(hit, canvas ? &canvas->Owner() : nullptr) != widget.get()) return;
    if (auto* button = widget->GetComponent<Button>(); CanReceive(button, button && button->interactable))
        button->Click();
    else if (CanReceive(button, button != nullptr))
        button->ClickLocked();
    else if (auto* toggle = widget->GetComponent<Switch>(); CanReceive(toggle, toggle && toggle->interactable))
        toggle->Toggle();
}

}  // namespace engine
