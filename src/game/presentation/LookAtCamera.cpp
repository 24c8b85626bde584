#include "game/presentation/LookAtCamera.h"

#include "game/core/GameManager.h"

namespace game {

void LookAtCamera::Update() {
    GameManager* gm = GameManager::Instance();
    auto cam = gm ? gm->cam.Lock() : nullptr;
    if (!cam) return;
    Owner().GetTransform().LookAt(cam->Owner().GetTransform().Position());
}

}  // namespace game
