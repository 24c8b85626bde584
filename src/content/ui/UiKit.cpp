/*
 * Builds the basic nodes and widgets that screen templates are made of. Node is the common step
 * for children: it creates the object, gives it a RectTransform and attaches it to the parent,
 * after which Box or Fill sets its placement and the larger builders add images, labels and
 * controls. Many callers drop the returned pointer or get only a component reference, so the
 * parent must keep the child alive.
 */
#include "content/ui/UiKit.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

// The root is returned without a parent, so the caller's pointer owns it until it is attached
// somewhere.
std::shared_ptr<GameObject> UiKit::ScreenRoot(const std::string& name) {
    auto root = std::make_shared<GameObject>(name);
    root->layer = 5;  // UI
    root->AddComponent<engine::RectTransform>()->Stretch();
    return root;
}

std::shared_ptr<GameObject> UiKit::Node(GameObject& parent, const std::string& name) {
    auto node = std::make_shared<GameObject>(name);
    // The layer is set on each node here rather than read from the parent, and must match the one
    // in ScreenRoot.
    node->layer = 5;
    node->AddComponent<engine::RectTransform>();
    node->GetTransform().SetParent(&parent, false);
    return node;
}

std::shared_ptr<GameObject> UiKit::Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                                       Vec2 size) {
    auto node = Node(parent, name);
    node->GetComponent<engine::RectTransform>()->Place(anchor, position, size);
    return node;
}

std::shared_ptr<GameObject> UiKit::Fill(GameObject& parent, const std::string& name) {
    auto node = Node(parent, name);
    node->GetComponent<engine::RectTransform>()->Stretch();
    return node;
}

engine::Image& UiKit::AddImage(GameObject& node, engine::Color color, float cornerRadius) {
    auto image = node.AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return *image;
}

engine::Label& UiKit::AddLabel(GameObject& node, const std::string& text, float fontSize, engine::Color color,
                               bool bold) {
    auto label = node.AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return *label;
}

engine::Button& UiKit::MakeButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                                  Vec2 position, Vec2 size, engine::Color color, float fontSize) {
    auto node = Box(parent, name, anchor, position, size);
    auto& image = AddImage(*node, color, 28);
    auto button = node->AddComponent<engine::Button>();
    // The button refers to its own background image. AddImage returns a plain reference, so
    // shared_from_this recovers the shared pointer that the Ref is built from.
    button->targetGraphic =
        engine::Ref<engine::Graphic>(std::static_pointer_cast<engine::Graphic>(image.shared_from_this()));
    auto text = Fill(*node, "Text");
    AddLabel(*text, caption, fontSize, Palette::TEXT, true);
    return *button;
}

engine::Label& UiKit::MakeText(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                               Vec2 position, Vec2 size, float fontSize, engine::Color color, bool bold) {
    auto node = Box(parent, name, anchor, position, size);
    return AddLabel(*node, text, fontSize, color, bold);
}

engine::Slider& UiKit::MakeBar(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                               engine::Color fill) {
    auto node = Box(parent, name, anchor, position, size);
    // A radius of half the height gives round ends. Both images ignore raycasts and the slider is
    // not interactable, so the bar only displays a value.
    AddImage(*node, Palette::PANEL_LIGHT, size.y * 0.5f).raycastTarget = false;
    auto fillNode = Fill(*node, "Fill");
    auto& fillImage = AddImage(*fillNode, fill, size.y * 0.5f);
    fillImage.raycastTarget = false;
    fillImage.filled = true;
    fillImage.fillMethod = engine::FILL_METHOD::HORIZONTAL;
    auto slider = node->AddComponent<engine::Slider>();
    slider->interactable = false;
    // Assigned before SetValue, so the slider already has its fill image when the starting value
    // of zero is applied.
    slider->fill = engine::Ref<engine::Image>(std::static_pointer_cast<engine::Image>(fillImage.shared_from_this()));
    slider->SetValue(0);
    return *slider;
}

engine::Switch& UiKit::MakeSwitch(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position) {
    auto node = Box(parent, name, anchor, position, {180, 90});
    AddImage(*node, Palette::PANEL_LIGHT, 45);
    auto on = Fill(*node, "On");
    // The overlay and the knob ignore raycasts, leaving the tap to the node that carries the
    // Switch.
    AddImage(*on, Palette::GREEN, 45).raycastTarget = false;
    // The knob is 76 across on a track 90 tall. Its centre at 45 puts its right edge at 83 of 90,
    // the same margin of 7 as above and below it.
    auto knob = Box(*node, "Knob", {0.5f, 0.5f}, {45, 0}, {76, 76});
    AddImage(*knob, Palette::TEXT, 38).raycastTarget = false;
    auto sw = node->AddComponent<engine::Switch>();
    sw->onGraphic = engine::Ref<GameObject>(on);
    return *sw;
}

}  // namespace content
