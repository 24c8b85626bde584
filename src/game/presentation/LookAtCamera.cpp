#include "game/presentation/LookAtCamera.h"

#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// The game camera's transform, looked up once a frame for all who turn to it: a
// round has hundreds of health bars. Within a frame the camera can move but not
// go away, since destroying waits for the frame's end; where it stands is read
// from its transform by every caller, so a camera moved mid-frame is still seen.
const engine::Transform* CameraTransform(engine::World& world) {
    struct Seen {
        uint64_t world = 0;
        long long frame = -1;
        const engine::Transform* camera = nullptr;
    };
    thread_local Seen seen;
    const long long frame = world.GetTime().frameCount;
    if (seen.world != world.Id() || seen.frame != frame) {
        GameManager* gm = GameManager::Instance();
        auto cam = gm ? gm->cam.Lock() : nullptr;
        seen = {world.Id(), frame, cam ? &cam->Owner().GetTransform() : nullptr};
    }
    return seen.camera;
}

}  // namespace

void LookAtCamera::Update() {
    if (const engine::Transform* camera = CameraTransform(GetWorld()))
        Owner().GetTransform().LookAt(camera->Position());
}

}  // namespace game
