#include "content/MainScene.h"

#include "content/audio/SoundCatalogue.h"
#include "content/base/BaseIsland.h"
#include "content/combat/CommanderTemplates.h"
#include "content/combat/NukeBomb.h"
#include "content/combat/ProjectileTemplates.h"
#include "content/effects/Effects.h"
#include "content/stages/StageTemplates.h"
#include "content/ui/FeedbackTemplate.h"
#include "content/ui/ScreenTemplates.h"
#include "content/units/PreviewModels.h"
#include "content/units/TroopTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/board/BoardCamera.h"
#include "game/board/TroopPreview.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/DamageNumbers.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/presentation/ScreenOptimizer.h"
#include "game/services/AdsManager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"

namespace content {
namespace {
std::shared_ptr<engine::GameObject> BuildCanvas(engine::World& world) {
    auto canvas = world.CreateObject("Canvas");
    canvas->layer = 5;
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    return canvas;
}
// The look tables: the troop colours and names, and the primitives and flat
// colours our models are made of. No hostages walk this game's fields, so
// their tables stay as empty as their renderers.
void PlaceResourceManager(engine::World& world) {
    auto resources = world.CreateObject("ResourceManager")->AddComponent<game::ResourceManager>();
    resources->color = {{0.85f, 0.26f, 0.22f, 1},
                        {0.23f, 0.53f, 0.86f, 1},
                        {0.27f, 0.72f, 0.36f, 1},
                        {0.96f, 0.58f, 0.16f, 1},
                        {0.62f, 0.36f, 0.8f, 1}};
    resources->names = {"Gunner", "Bomber", "Sniper", "Bazooka", "Technician", "Flamethrower"};
    resources->ReloadName();
    resources->CharacterMesh = {engine::PRIMITIVE::CAPSULE, engine::PRIMITIVE::SPHERE, engine::PRIMITIVE::CUBE,
                                engine::PRIMITIVE::CYLINDER};
    resources->EnemyMesh = {engine::PRIMITIVE::CAPSULE, engine::PRIMITIVE::SPHERE};
    resources->clothMaterial = {{0.36f, 0.42f, 0.3f, 1}, {0.3f, 0.34f, 0.42f, 1}};
    resources->hatMaterial = {{0.25f, 0.3f, 0.2f, 1}, {0.2f, 0.2f, 0.22f, 1}};
}
}  // namespace

void MainScene::Build(engine::World& world) {
    engine::World::Scope scope(world);
    world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<engine::Physics>(world));
    world.AddSystem(engine::World::SystemSlot::UI, std::make_shared<engine::UISystem>(world));
    world.AddSystem(engine::World::SystemSlot::ANIMATION, std::make_shared<engine::AnimationSystem>(world));
    ScreenTemplates::Register(world);
    SoundCatalogue::Register(world);
    Effects::Register(world);
    NukeBomb::Register(world);
    ProjectileTemplates::Register(world);  // before the troops: their weapons look up bombs and rockets
    CommanderTemplates::Register(world);
    StageTemplates::Register(world);
    TroopTemplates::Register(world);

    auto camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition(game::BoardCamera::POSITION);
    camObject->GetTransform().SetEulerAngles(game::BoardCamera::EULER);
    auto cam = camObject->AddComponent<engine::Camera>();
    cam->cullingMask = ~engine::LayerMask::GetMask(PreviewModels::LAYER);  // the preview rig is the popup's alone
    camObject->AddComponent<game::CameraShake>();

    auto environmentParent = world.CreateObject("Objects");

    auto managers = world.CreateObject("GameManager");
    auto gm = managers->AddComponent<game::GameManager>();
    gm->cam = cam;
    gm->objectParent = environmentParent;
    gm->nuke = world.Resources().Load(NukeBomb::PATH).prefab;
    CommanderTemplates::Assign(*gm, world);  // skins and bullets, read by the first level load
    // Fog per stage 1-4, then the horde's.
    gm->fogColor = {{0.62f, 0.78f, 0.72f, 1},
                    {0.86f, 0.74f, 0.55f, 1},
                    {0.78f, 0.86f, 0.95f, 1},
                    {0.45f, 0.42f, 0.50f, 1},
                    {0.48f, 0.20f, 0.20f, 1}};
    auto preview = PreviewModels::Build(world);
    gm->troopPreview = engine::Ref<game::TroopPreview>(preview->GetComponentShared<game::TroopPreview>());

    world.CreateObject("AudioManager")->AddComponent<game::AudioManager>();
    world.CreateObject("ParticleManager")->AddComponent<game::ParticleManager>();
    world.CreateObject("DamageNumbers")->AddComponent<game::DamageNumbers>();
    world.CreateObject("AdsManager")->AddComponent<game::AdsManager>();
    PlaceResourceManager(world);
    // Its frame-rate check starts once the start-up is over; the settings card holds its fixed settings.
    world.CreateObject("ScreenOptimizer")->AddComponent<game::ScreenOptimizer>();

    auto canvas = BuildCanvas(world);
    // Over every screen from the first frame: a save can fail before the menus load.
    if (auto notice = world.Resources().Load(std::string(game::Const::UI_PATH) + game::SaveNotice::TEMPLATE).prefab)
        world.Instantiate(*notice, canvas.get());
    if (auto feedback = world.Resources().Load(FeedbackTemplate::PATH).prefab)
        world.Instantiate(*feedback, canvas.get());
    auto ui = world.CreateObject("UIManager")->AddComponent<game::UIManager>();
    ui->canvas = canvas;
    BaseIsland::Build(world);  // fills the UI manager's building panels once the base screen is loaded
    ui->graphicRaycaster =
        engine::Ref<engine::GraphicRaycaster>(canvas->GetComponentShared<engine::GraphicRaycaster>());
}

}  // namespace content
