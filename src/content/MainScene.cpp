#include "content/MainScene.h"

#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace content {

void MainScene::Build(engine::World& world) {
    engine::World::Scope scope(world);
    auto camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({-1.6f, 37.3f, 28.9f});
    camObject->GetTransform().SetEulerAngles({56.887f, 173.781f, 2.971f});
    auto cam = camObject->AddComponent<engine::Camera>();

    auto environmentParent = world.CreateObject("Objects");

    auto managers = world.CreateObject("GameManager");
    auto gm = managers->AddComponent<game::GameManager>();
    gm->cam = cam;
    gm->objectParent = environmentParent;

    auto ui = world.CreateObject("UIManager");
    ui->AddComponent<game::UIManager>();
}

}  // namespace content
