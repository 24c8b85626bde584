#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class Character;

// One cell of the board: holds at most one troop as a child object.
class Tile : public engine::Behaviour<Tile> {
public:
    static constexpr const char* TYPE_NAME = "Tile";
    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    int value = 0;         // index 0 to 15, given when the stage is set up
    bool isUnlock = true;  // true while the tile is still locked (the name reads the other way round)
    engine::Ref<Character> character;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // the visible pad; its colour shows the tile's state
    engine::Ref<engine::Label> textWave;             // "Reach Wave " label on the next tile to open

    // The tile's own position in the world.
    engine::Vec3 Position() const;

private:
    // Picks up the troop standing on the tile and the pad renderer among the children.
    void FindParts();
};

}  // namespace game
