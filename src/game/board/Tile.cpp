#include "game/board/Tile.h"

#include "engine/scene/GameObject.h"
#include "game/board/Character.h"

namespace game {

void Tile::Reflect(engine::Reflector& r) {
    r.Field("value", value);
    r.Field("isUnlock", isUnlock);
    r.Field("character", character);
    r.Field("meshRenderer", meshRenderer);
    r.Field("textWave", textWave);
}

// Looked up on creation too, so a stage set up in the frame it is cloned can
// already show its pads and troops.
void Tile::Awake() { FindParts(); }

void Tile::Start() { FindParts(); }

void Tile::FindParts() {
    const engine::GameObject& self = Owner();
    character = self.GetComponentInChildren<Character>(true);
    if (!meshRenderer) meshRenderer = self.GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::Vec3 Tile::Position() const { return Owner().GetTransform().Position(); }

}  // namespace game
