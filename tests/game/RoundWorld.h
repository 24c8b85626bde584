/*
 * Builds a stage that can fight and lets a test drive it frame by frame. Configure registers stage
 * prefabs that are put together only when a stage is loaded, so a changed layout takes effect at
 * the next Load. The constructor sets up the services, managers and UI and empties the event log,
 * after which a test loads a stage, clones zombies and steps time with Frames or Seconds. Stage
 * reads gm's current stage each time, and Clone, Living and QuietSpawners go through it, so they
 * need a loaded stage.
 */
#pragma once
// The board world made ready for rounds: stages with zombie and boss templates
// (armed as the game's content arms them), spawners, a finish zone and a loss
// explosion; the animation system, the particle manager, the ads manager on the
// local services, a top panel with its nuke button, and both in-game HUDs.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/combat/ZombieParts.h"
#include "content/effects/Effects.h"
#include "content/ui/GameplayTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalServices.h"
#include "engine/services/ServiceConfig.h"
#include "game/BoardWorld.h"
#include "game/combat/Enemy.h"
#include "game/combat/Spawnner.h"
#include "game/presentation/ParticleManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayHorde.h"
#include "game/ui/UITopPanel.h"

namespace game::test {

// How the test stages are laid out; Configure() rebuilds them.
struct StageSetup {
    int spawners = 1;
    bool usingMaxSpawn = true;
    bool canSpawnBoss = false;
    bool canSpawn = false;
    float spawnRate = 2;
};

const engine::Vec3 SPAWN_POINT{0, 0, -300};  // far enough that no walker reaches the base in a test
// Half the zone's height above the ground, so the box of height 2 spans y 0 to 2.
const engine::Vec3 FINISH_POINT{0, 1, 0};

// Tokens are six lower-case letters or digits: "tok000" for the first event on.
inline std::string TokenConfig() {
    std::string tokens;
    int i = 0;
    // Goes over the enum's own name list, so a new event gets a token by itself.
    for (const char* name : engine::EnumNames<ATTRIBUTION_EVENT>::LIST) {
        std::string token = std::to_string(i++);
        // Pads to three digits: 7 becomes 007 and then tok007. The count 3 - size holds for up to
        // 1000 events.
        token = "tok" + std::string(3 - token.size(), '0') + token;
        tokens += std::string(tokens.empty() ? "" : ", ") + "\"" + name + "\": \"" + token + "\"";
    }
    return R"({"adAppKey": "test-key-0001", "attributionTokens": {)" + tokens + "}}";
}

inline std::shared_ptr<engine::GameObject> TestZombie(int index, bool boss) {
    auto root = std::make_shared<engine::GameObject>((boss ? "Boss" : "Zombie") + std::to_string(index));
    root->layer = engine::LayerMask::NameToLayer("Enemy");
    // Centred one unit up, so the capsule of height 2 stands with its feet at the object's origin.
    auto capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;
    capsule->center = {0, 1, 0};
    auto body = Child(*root, "Body");
    const float shade = 0.3f + 0.02f * static_cast<float>(index);
    body->AddComponent<engine::MeshRenderer>(engine::PRIMITIVE::CAPSULE, engine::Color{shade, 0.6f, 0.3f, 1});
    content::ZombieParts::Arm(*root, index, boss);
    return root;
}

inline void AddCombatParts(engine::GameObject& stage, const StageSetup& layout) {
    auto* controller = stage.GetComponent<LevelController>();
    controller->usingMaxSpawn = layout.usingMaxSpawn;
    auto templates = Child(stage, "Templates");
    for (int i = 0; i < 17; ++i) {
        auto z = TestZombie(i, false);
        z->GetTransform().SetParent(templates.get(), false);
        controller->Zombies.emplace_back(z);
    }
    for (int i = 0; i < 2; ++i) {
        auto b = TestZombie(i, true);
        b->GetTransform().SetParent(templates.get(), false);
        controller->boss.emplace_back(b);
    }
    // Switched off as a group, so the templates take no part in the round themselves.
    templates->SetActive(false);
    for (int i = 0; i < layout.spawners; ++i) {
        auto node = Child(stage, "Spawner" + std::to_string(i));
        node->GetTransform().SetLocalPosition(SPAWN_POINT + engine::Vec3{4.0f * static_cast<float>(i), 0, 0});
        auto spawner = node->AddComponent<Spawnner>();
        // Linked both ways: the spawner knows its controller, and the controller's list is how
        // QuietSpawners and the tests reach it.
        spawner->levelController = controller;
        spawner->canSpawnBoss = layout.canSpawnBoss;
        spawner->canSpawn = layout.canSpawn;
        spawner->spawnRate = layout.spawnRate;
        controller->spawnner.emplace_back(spawner);
    }
    auto finish = Child(stage, "FinishZone");
    finish->tag = "Finished";
    finish->GetTransform().SetLocalPosition(FINISH_POINT);
    auto trigger = finish->AddComponent<engine::BoxCollider>();
    // 40 wide, so zombies well off the centre line still cross it; as a trigger it reports contact
    // without blocking them.
    trigger->size = {40, 2, 1};
    trigger->isTrigger = true;
    auto blast = Child(stage, "Explosion");
    // Off until a loss switches it on.
    blast->SetActive(false);
    controller->vfxExplode = blast;
}

class RoundWorld : public BoardWorld {
protected:
    RoundWorld() {
        // Written before the services are installed, so that the file is there when the
        // configuration is read.
        WriteTextFile(folder.Path() / engine::ServiceConfig::FILE_NAME, TokenConfig());
        engine::InstallLocalServices(world);
        world.Services().audio = audio;  // keep the board world's recording of sounds
        world.AddSystem(engine::World::SystemSlot::ANIMATION, std::make_shared<engine::AnimationSystem>(world));
        world.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
        content::Effects::Register(world);
        ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        Configure(StageSetup{});
        BuildTopPanel();
        BuildHuds();
        // One frame lets the new objects start, and the log is then emptied so that set-up events
        // reach no test.
        Frames(1);
        Events();
    }

    void Configure(const StageSetup& layout) {
        for (int s = 1; s <= 4; ++s)
            world.Resources().RegisterPrefab("Prefabs/Stages/Stage" + std::to_string(s), [s, layout] {
                // Runs at a later load, after Configure has returned, which is why the stage
                // number and layout are captured by value.
                auto stage = BuildStage(s);
                AddCombatParts(*stage, layout);
                return stage;
            });
    }
    LevelController& Stage() {
        LevelController* stage = gm->levelController.Get();
        EXPECT_NE(stage, nullptr) << "no stage loaded";
        return *stage;
    }
    // A zombie of template `index` cloned as a spawner clones it.
    Enemy& Clone(int index = 0, engine::Vec3 at = SPAWN_POINT) {
        Enemy* enemy = Stage().CloneZombie(Stage().ZombieTemplate(index), at);
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }
    std::vector<Enemy*> Living() {
        std::vector<Enemy*> out;
        // Dead zombies still on the field are left out, and so are the templates, whose parent is
        // the Templates node and not the stage.
        for (Enemy* e : world.FindObjectsOfType<Enemy>())
            if (!e->IsDead() && e->Owner().GetTransform().Parent() == &Stage().Owner()) out.push_back(e);
        return out;
    }
    void KillAll() {
        // Living returns its own list, so deaths during the loop do not disturb it.
        for (Enemy* e : Living()) e->Owner().SendMessage("AddDamage", 1.0e6f);
    }
    // 60 frames to a second; adding 0.5 rounds to the nearest frame, so 0.6 gives 36 even if the
    // product falls slightly short.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Stops the stage's spawners, for tests that place their own zombies.
    void QuietSpawners() {
        // Disables the component instead of clearing canSpawn, which a horde start sets again.
        for (auto& s : Stage().spawnner) s->SetEnabled(false);
    }
    std::vector<std::string> Events() { return Log().TakeLines(); }
    // The attribution events since the last call, by name.
    std::vector<std::string> Attributions() {
        std::vector<std::string> names;
        // Takes every waiting line, so events of other kinds are dropped too.
        for (const std::string& line : Events()) {
            std::istringstream in(line);
            std::string kind, name;
            in >> kind >> name;
            if (kind == "attribution") names.push_back(name);
        }
        return names;
    }
    // The cast needs the local services from the constructor; the world keeps the log alive, so
    // the reference outlasts the temporary pointer.
    engine::EventLog& Log() { return *std::dynamic_pointer_cast<engine::EventLog>(world.Services().events); }
    engine::LocalRewardedVideo& Video() {
        return *std::dynamic_pointer_cast<engine::LocalRewardedVideo>(world.Services().rewardedVideo);
    }
    engine::GameObject& NukeButton() { return nuke->Owner(); }
    // Waits for the screen change asked for, which runs on a later frame.
    void Settle() { Frames(2); }

    std::shared_ptr<AdsManager> ads;
    std::shared_ptr<engine::Button> nuke;
    std::shared_ptr<UIGameplay> hud;
    std::shared_ptr<UIGameplayHorde> hordeHud;

private:
    engine::GameObject& Canvas() { return *world.FindObjectByName("Canvas"); }
    void BuildTopPanel() {
        auto panelObject = world.CreateObject("TopPanel", &Canvas());
        auto panel = panelObject->AddComponent<UITopPanel>();
        auto button = world.CreateObject("Nuke", panelObject.get());
        nuke = button->AddComponent<engine::Button>();
        // Starts hidden, so a button seen later was shown by the nuke watcher or by the test.
        button->SetActive(false);
        panel->nuke = nuke;
        ui->uiTopPanel = panel;
        ui->topPanel = panelObject;
        ui->canvas = engine::Ref<engine::GameObject>(&Canvas());
    }
    void BuildHuds() {
        auto normal = world.Instantiate(*content::GameplayTemplate::Build(), &Canvas());
        // Each HUD starts off and is handed to ui twice, as object and as component.
        normal->SetActive(false);
        ui->gameplay = normal;
        hud = normal->GetComponentShared<UIGameplay>();
        ui->uiGameplay = hud;
        auto horde = world.Instantiate(*content::GameplayTemplate::BuildHorde(), &Canvas());
        horde->SetActive(false);
        ui->gameplayHorde = horde;
        hordeHud = horde->GetComponentShared<UIGameplayHorde>();
        ui->uiGameplayHorde = hordeHud;
    }
};

}  // namespace game::test
