#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class World;
}  // namespace engine

namespace frontend {

// One thing the canvas draws, already in screen pixels (origin bottom-left).
struct UiCommand {
    enum class KIND { IMAGE, LABEL };
    KIND kind = KIND::IMAGE;
    engine::Rect pixels;
    engine::Color color;
    // IMAGE
    std::string sprite;
    float cornerRadius = 0;  // pixels, at most half the shorter side
    bool filled = false;
    engine::FILL_METHOD fillMethod = engine::FILL_METHOD::HORIZONTAL;
    float fillAmount = 1;
    // LABEL
    std::string text;
    float pixelSize = 0;
    engine::TEXT_ALIGN alignment = engine::TEXT_ALIGN::CENTER;
    bool bold = false;
};

// The canvas as a flat list in draw order: depth-first through the active
// tree, parents before children, later siblings on top. A button that cannot
// be pressed shows its graphic greyed; one held down is darker and a little smaller.
class UiDrawList {
public:
    static constexpr engine::Color DISABLED_TINT{0.6f, 0.6f, 0.6f, 1};
    static constexpr float PRESSED_SHADE = 0.78f;  // colour factor of a held button
    static constexpr float PRESSED_SCALE = 0.94f;  // its size, about its centre
    // An image whose sprite is "camera:TAG" shows what the camera on the object
    // tagged TAG sees, over the image's colour: the new-troop popup's turntable.
    static constexpr std::string_view CAMERA_VIEW_PREFIX = "camera:";
    // The tag of such a sprite, or empty.
    static std::string_view CameraViewTag(std::string_view sprite);

    static std::vector<UiCommand> Build(engine::World& world);
    static std::vector<UiCommand> Build(const engine::Canvas& canvas);
    // A rect in canvas units to screen pixels for a canvas scale factor.
    static engine::Rect ToPixels(const engine::Rect& canvasRect, float scaleFactor);
    // `color` as a non-interactable button shows it: darker and less saturated.
    static engine::Color Disabled(engine::Color color);
    // `color` as a held button shows it: darker, same alpha.
    static engine::Color Held(engine::Color color);
};

}  // namespace frontend
