#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

class World;

// Routes the pointer to the canvas: the topmost active raycast target under the
// pointer gets it, so a full-screen blocker swallows every tap. Buttons click on
// a press and release over them (a locked one runs its locked listeners) and
// look pressed while held; pointer enter/exit/down/up reach the hit object's components.
class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world) : world(world) {}
    void InputPhase() override;

    // The topmost active raycast target at a screen point (pixels, origin
    // bottom-left), or nullptr; nothing while the canvas's raycaster is off.
    GameObject* Raycast(Vec2 screenPoint) const;
    // The pointer is over a UI element while the raycaster is on.
    bool IsPointerOverUI() const;
    Canvas* FindCanvas() const;

private:
    void UpdateHover(GameObject* hit);
    void BeginPress(GameObject* hit);
    void DragSlider(Vec2 screenPoint);
    // The pressed look of the held button, on while the pointer stays over it.
    void ShowPressed(GameObject* hit);
    void EndPress(GameObject* hit);

    World& world;
    std::weak_ptr<GameObject> pressed;     // the widget the press began on, else the hit object
    std::weak_ptr<GameObject> pressedHit;  // the object that got the pointer down
    std::weak_ptr<GameObject> hovered;
};

}  // namespace engine
