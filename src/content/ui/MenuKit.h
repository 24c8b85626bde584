#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "content/ui/UiKit.h"

namespace content {

// Builders the menus share on top of UiKit: pressable buttons, badges,
// decoration that lets taps through, and the safe-area column.
class MenuKit {
public:
    // Width of the phone column every menu keeps its controls in.
    static constexpr float COLUMN_WIDTH = 1080;
    // The smallest side of anything a finger taps: 44 CSS px on a 360 px wide phone
    // (the column's 1080 drawn at a third), with a little to spare.
    static constexpr float TAP = 136;
    static engine::Vec2 TapSize(engine::Vec2 size) {
        return {size.x < TAP ? TAP : size.x, size.y < TAP ? TAP : size.y};
    }

    template <class T>
    requires std::is_base_of_v<engine::Object, T>
    static engine::Ref<T> RefTo(T& component) { return engine::Ref<T>(&component); }
    static engine::Ref<engine::GameObject> RefTo(const std::shared_ptr<engine::GameObject>& object) {
        return engine::Ref<engine::GameObject>(object);
    }

    // A UiKit button with a gloss on top and a darker lip below, so it reads as pressable.
    static engine::Button& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                  float fontSize);
    // An icon beside a button's caption, drawn from the icon library by `sprite`: above
    // the caption on a narrow button (the caption then takes the lower part, clear of
    // the edges), to its left on a wide one. The caption keeps its words.
    enum class ICON_AT { ABOVE, LEFT };
    static void AddIcon(engine::Button& button, const std::string& sprite, ICON_AT at, float iconSize);
    // A flat picture that never takes the pointer (the board below stays reachable).
    static engine::Image& Decor(engine::GameObject& node, engine::Color color, float cornerRadius = 0);
    // A red "!" dot on the top-right corner of `owner`, hidden until a screen lights it.
    static std::shared_ptr<engine::GameObject> Badge(engine::GameObject& owner, const std::string& name);
    // A node that fills its parent and is pinned to the device's safe area.
    static std::shared_ptr<engine::GameObject> SafeArea(engine::GameObject& parent);
    // The "ROSTER FULL" sign over a recruit button (hidden); a finger resting on it
    // shows how to make room.
    static std::shared_ptr<engine::GameObject> RosterFull(engine::GameObject& column, engine::Vec2 position);
    // A centred column of COLUMN_WIDTH over the parent's full height: anchors keep
    // the controls together on tall, short and wide screens.
    static std::shared_ptr<engine::GameObject> Column(engine::GameObject& parent);
    static std::shared_ptr<engine::GameObject> SafeColumn(engine::GameObject& parent) {
        return Column(*SafeArea(parent));
    }
    // A full-screen layer; with `blocking` its dim background swallows the taps.
    static std::shared_ptr<engine::GameObject> Overlay(engine::GameObject& parent, const std::string& name,
                                                       bool blocking);
    static engine::Color Darker(engine::Color color, float factor);
};

}  // namespace content
