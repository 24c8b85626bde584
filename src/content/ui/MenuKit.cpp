/*
 * Builds the widgets the menus share by adding child nodes to a node the caller passes in, sizing
 * them with anchors and offsets, and handing back a reference or shared pointer to wire up.
 * Drawing that must not react goes through Decor, which turns pointer hits off, so a tap lands on
 * the node meant to take it. Badge and RosterFull come back switched off, and the caller decides
 * when they show.
 */
#include "content/ui/MenuKit.h"

#include "game/ui/Hint.h"
#include "game/ui/PinToSafeArea.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

// Alpha is left alone, so a translucent colour stays as see-through as it was. Nothing is clamped:
// a factor above 1 can push a channel past 1.
engine::Color MenuKit::Darker(engine::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

engine::Image& MenuKit::Decor(GameObject& node, engine::Color color, float cornerRadius) {
    engine::Image& image = UiKit::AddImage(node, color, cornerRadius);
    image.raycastTarget = false;
    return image;
}

engine::Button& MenuKit::Button(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                                Vec2 position, Vec2 size, engine::Color color, float fontSize) {
    engine::Button& button = UiKit::MakeButton(parent, name, caption, anchor, position, size, color, fontSize);
    GameObject& face = button.Owner();
    // Both sit under the caption: children draw in order, so they go first.
    auto lip = UiKit::Node(face, "Lip");
    // Anchors are fractions of the face, so the lip grows with the button: on one 160 tall its top
    // edge is at 25.6.
    lip->GetComponent<engine::RectTransform>()->anchorMax = {1, 0.16f};
    lip->GetComponent<engine::RectTransform>()->SetOffsets({0, 0}, {0, 0});
    Decor(*lip, Darker(color, 0.7f), 20);
    lip->GetTransform().SetSiblingIndex(0);
    auto gloss = UiKit::Node(face, "Gloss");
    auto* glossRect = gloss->GetComponent<engine::RectTransform>();
    glossRect->anchorMin = {0, 0.55f};
    // The gloss stays 10 units in from the sides and 8 below the top; on a button 160 tall it runs
    // from 88 up to 152.
    glossRect->SetOffsets({10, 0}, {-10, -8});
    Decor(*gloss, {1, 1, 1, 0.16f}, 20);
    // The lip already holds index 0, so index 1 puts the gloss over the lip and still under the
    // caption.
    gloss->GetTransform().SetSiblingIndex(1);
    return button;
}

void MenuKit::AddIcon(engine::Button& button, const std::string& sprite, ICON_AT at, float iconSize) {
    GameObject& face = button.Owner();
    // The button needs a child named "Text", since its rect is changed below.
    auto* caption = face.GetTransform().Find("Text")->GetComponent<engine::RectTransform>();
    constexpr float PAD = 14;  // the caption keeps this much from the button's edges
    const bool above = at == ICON_AT::ABOVE;
    auto icon = above ? UiKit::Box(face, "Icon", {0.5f, 1}, {0, -PAD - iconSize / 2}, {iconSize, iconSize})
                      : UiKit::Box(face, "Icon", {0, 0.5f}, {PAD + iconSize / 2, 0}, {iconSize, iconSize});
    // The caption is stretched over the whole face first, so the offsets below act as plain
    // insets. For a 60-unit icon, ABOVE insets the top by 74, where the icon ends; LEFT insets the
    // left by 88, which leaves 14 units after the icon.
    caption->anchorMin = {0, 0};
    caption->anchorMax = {1, 1};
    if (above)
        caption->SetOffsets({PAD, PAD}, {-PAD, -PAD - iconSize});
    else
        caption->SetOffsets({2 * PAD + iconSize, 0}, {-PAD, 0});
    Decor(*icon, Palette::TEXT).sprite = sprite;
}

std::shared_ptr<GameObject> MenuKit::Badge(GameObject& owner, const std::string& name) {
    // Inside the corner enough that a button at the screen's edge keeps its whole badge.
    auto badge = UiKit::Box(owner, name, {1, 1}, {-26, -8}, {58, 58});
    // A radius of 29 is half the 58-unit box, which makes the badge a circle.
    Decor(*badge, Palette::RED, 29);
    auto mark = UiKit::Fill(*badge, "Text");
    UiKit::AddLabel(*mark, "!", 42, Palette::TEXT, true);
    badge->SetActive(false);
    return badge;
}

std::shared_ptr<GameObject> MenuKit::RosterFull(GameObject& column, Vec2 position) {
    auto full = UiKit::Box(column, "RosterFull", {0.5f, 0}, position, {440, 72});
    UiKit::AddImage(*full, Palette::RED, 36);  // the pointer must find it for the hint
    auto fullText = UiKit::Fill(*full, "Text");
    UiKit::AddLabel(*fullText, "ROSTER FULL", 40, Palette::TEXT, true);
    // Above the sign, never over it: covering it would take the pointer away and hide it again.
    auto help = UiKit::Box(*full, "HowToMakeRoom", {0.5f, 1}, {0, 56}, {640, 84});
    Decor(*help, Palette::NIGHT, 24);
    auto helpText = UiKit::Fill(*help, "Text");
    UiKit::AddLabel(*helpText, "Sell or merge troops to make room", 32, Palette::TEXT, false);
    help->SetActive(false);
    full->AddComponent<game::Hint>()->description = RefTo(help);
    full->SetActive(false);
    return full;
}

std::shared_ptr<GameObject> MenuKit::SafeArea(GameObject& parent) {
    auto safeArea = UiKit::Fill(parent, "SafeArea");
    safeArea->AddComponent<game::PinToSafeArea>();
    return safeArea;
}

std::shared_ptr<GameObject> MenuKit::Column(GameObject& parent) {
    auto column = UiKit::Node(parent, "Column");
    auto* rect = column->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {0.5f, 1};
    // Both x anchors are at the middle, so these offsets alone set the width, from -540 to 540;
    // the y anchors span the parent and follow its height.
    rect->SetOffsets({-COLUMN_WIDTH / 2, 0}, {COLUMN_WIDTH / 2, 0});
    return column;
}

std::shared_ptr<GameObject> MenuKit::Overlay(GameObject& parent, const std::string& name, bool blocking) {
    auto layer = UiKit::Fill(parent, name);
    UiKit::AddImage(*layer, blocking ? Palette::DIM : Palette::CLEAR).raycastTarget = blocking;
    return layer;
}

}  // namespace content
