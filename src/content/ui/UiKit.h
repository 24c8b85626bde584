#pragma once
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace content {

// The game's palette: flat colours shared by every screen.
struct Palette {
    static constexpr engine::Color NIGHT{0.07f, 0.09f, 0.12f, 1};
    static constexpr engine::Color PANEL{0.13f, 0.17f, 0.22f, 0.96f};
    static constexpr engine::Color PANEL_LIGHT{0.22f, 0.28f, 0.35f, 1};
    static constexpr engine::Color DIM{0, 0, 0, 0.6f};
    static constexpr engine::Color CLEAR{0, 0, 0, 0};
    static constexpr engine::Color TEXT{0.96f, 0.96f, 0.92f, 1};
    static constexpr engine::Color TEXT_MUTED{0.7f, 0.74f, 0.78f, 1};
    static constexpr engine::Color GREEN{0.27f, 0.72f, 0.36f, 1};
    static constexpr engine::Color ORANGE{0.96f, 0.58f, 0.16f, 1};
    static constexpr engine::Color RED{0.85f, 0.26f, 0.22f, 1};
    static constexpr engine::Color BLUE{0.23f, 0.53f, 0.86f, 1};
    static constexpr engine::Color GOLD{1.0f, 0.8f, 0.2f, 1};
};

// Builders for UI templates. Every node gets a RectTransform; positions are
// canvas units of the 1080 x 1920 reference, origin bottom-left of the parent.
class UiKit {
public:
    // A root that fills its parent (the canvas), named after its screen.
    static std::shared_ptr<engine::GameObject> ScreenRoot(const std::string& name);
    static std::shared_ptr<engine::GameObject> Node(engine::GameObject& parent, const std::string& name);
    // A node anchored at `anchor` of the parent, its centre at `position` from there.
    static std::shared_ptr<engine::GameObject> Box(engine::GameObject& parent, const std::string& name,
                                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    static std::shared_ptr<engine::GameObject> Fill(engine::GameObject& parent, const std::string& name);
    static engine::Image& AddImage(engine::GameObject& node, engine::Color color, float cornerRadius = 0);
    static engine::Label& AddLabel(engine::GameObject& node, const std::string& text, float fontSize,
                                   engine::Color color = Palette::TEXT, bool bold = false);
    // A rounded button with a caption child named "Text".
    static engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                      engine::Color color = Palette::GREEN, float fontSize = 56);
    static engine::Label& MakeText(engine::GameObject& parent, const std::string& name, const std::string& text,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize,
                                   engine::Color color = Palette::TEXT, bool bold = false);
    // A horizontal bar: background, fill image and the slider over them.
    static engine::Slider& MakeBar(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size, engine::Color fill);
    // An on/off switch with a knob.
    static engine::Switch& MakeSwitch(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                                      engine::Vec2 position);
};

}  // namespace content
