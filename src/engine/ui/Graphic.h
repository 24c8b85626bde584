#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"

namespace engine {

// Something drawn on the canvas; with raycastTarget it can receive the pointer.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void ReflectGraphic(Reflector& r);
};

enum class FILL_METHOD { HORIZONTAL, VERTICAL, RADIAL_360 };

// A rectangle of colour or a named sprite, optionally filled only in part.
class Image : public Graphic {
public:
    static constexpr const char* TYPE_NAME = "Image";
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<Image>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(Reflector& r) override;

    std::string sprite;   // empty: a plain rectangle of `color`
    bool filled = false;  // draw only `fillAmount` of it
    FILL_METHOD fillMethod = FILL_METHOD::HORIZONTAL;
    float fillAmount = 1;
    float cornerRadius = 0;  // canvas units; rounded panels and buttons
};

enum class TEXT_ALIGN { LEFT, CENTER, RIGHT };

// Text with the inline tag "<sprite=N>" drawn as icon N (19 is the coin).
class Label : public Graphic {
public:
    static constexpr const char* TYPE_NAME = "Label";
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<Label>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    std::string ConsoleText() const override { return text; }
    void Reflect(Reflector& r) override;

    std::string text;
    float fontSize = 48;  // canvas units
    TEXT_ALIGN alignment = TEXT_ALIGN::CENTER;
    bool bold = false;

    // The text split into plain runs and inline icons, for layout and drawing.
    struct Run {
        std::string text;
        int sprite = -1;  // >= 0: an icon instead of text
    };
    static std::vector<Run> ParseRuns(const std::string& text);

    Label() { raycastTarget = false; }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::FILL_METHOD> {
    static constexpr const char* const LIST[] = {"HORIZONTAL", "VERTICAL", "RADIAL_360"};
    static constexpr std::span<const char* const> NAMES{LIST};
};

template <>
struct engine::EnumNames<engine::TEXT_ALIGN> {
    static constexpr const char* const LIST[] = {"LEFT", "CENTER", "RIGHT"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
