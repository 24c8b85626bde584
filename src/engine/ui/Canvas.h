#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// The UI root: a reference size of 1080 x 1920 scaled to fit the screen, so
// the canvas covers the whole screen and one side may be longer than the reference.
class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* TYPE_NAME = "Canvas";
    void Reflect(Reflector& r) override;
    void Awake() override;

    Vec2 referenceResolution{1080, 1920};

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // The screen's safe area (Screen::SafeArea) in canvas units.
    Rect SafeArea() const;
};

// Switch for UI input on a canvas; while disabled no widget receives the pointer.
class GraphicRaycaster : public Behaviour<GraphicRaycaster> {
public:
    static constexpr const char* TYPE_NAME = "GraphicRaycaster";
    void Reflect(Reflector& r) override;
};

}  // namespace engine
