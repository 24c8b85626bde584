#pragma once
// A small world for the board tests: a GameManager with the board-view camera, a
// TileManager, a UI canvas with one button, a UI manager that is never started
// (so state requests land without building the screens), a preview rig, and test
// templates registered under the game's resource paths: four stages, all thirty
// troops, one commander and the "Merge" effect.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/PrefsTestFolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingAudio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/board/TroopPreview.h"
#include "game/board/TroopType.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRecycle.h"

namespace game::test {

constexpr double FRAME = 1.0 / 60;
const engine::Vec3 SELL_AREA_POSITION{1, 0, 11};  // below the pad, in the board camera's view
const char* const COMMANDER_PATH = "Prefabs/Test/Commander";

// Tile i of the 4 x 4 pad, two units apart around (1, 0, 5).
inline engine::Vec3 TileSpot(int i) {
    return {-2.0f + 2.0f * static_cast<float>(i % 4), 0, 2.0f + 2.0f * static_cast<float>(i / 4)};
}

inline std::shared_ptr<engine::GameObject> Child(engine::GameObject& parent, const std::string& name) {
    auto o = std::make_shared<engine::GameObject>(name);
    o->GetTransform().SetParent(&parent, false);
    return o;
}

inline std::shared_ptr<engine::GameObject> BuildTile(engine::GameObject& pad, int i) {
    auto o = Child(pad, "Tile" + std::to_string(i));
    o->tag = "Tile";
    o->GetTransform().SetLocalPosition(TileSpot(i));
    o->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.2f, 1.8f};
    auto tile = o->AddComponent<Tile>();
    tile->meshRenderer = Child(*o, "Pad")->AddComponent<engine::MeshRenderer>();
    auto label = Child(*o, "Wave");
    label->SetActive(false);
    tile->textWave = label->AddComponent<engine::Label>();
    return o;
}

// Stage `number`: root with the controller, a pad of 16 tiles, a sell area shown by
// scale, a tower, and the sale label.
inline std::shared_ptr<engine::GameObject> BuildStage(int number) {
    auto root = std::make_shared<engine::GameObject>("Stage" + std::to_string(number));
    auto controller = root->AddComponent<LevelController>();
    auto pad = Child(*root, "Pad");
    for (int i = 0; i < BOARD_TILE_COUNT; ++i) BuildTile(*pad, i);
    controller->pad = pad;
    auto recycle = Child(*root, "Recycle");
    recycle->tag = "Sell";
    recycle->GetTransform().SetLocalPosition(SELL_AREA_POSITION);
    recycle->GetTransform().SetLocalScale({0, 0, 0});
    recycle->AddComponent<engine::BoxCollider>()->size = {3, 0.5f, 3};
    controller->recycle = recycle;
    controller->playerTower = Child(*root, "Tower");
    auto sale = Child(*root, "SaleLabel");
    sale->SetActive(false);
    auto recycleLabel = sale->AddComponent<UIRecycle>();
    recycleLabel->coinText = sale->AddComponent<engine::Label>();
    controller->uIRecycle = recycleLabel;
    return root;
}

template <class W>
void AddWeapon(engine::GameObject& o, int tier) {
    o.AddComponent<W>()->miniType = tier;
}

// A troop template as the content provides it: the Character, one weapon of the
// template's tier, three star icons, five star sprites, and a collider on the
// layer the drag ray ignores (it must not hide the tiles).
inline std::shared_ptr<engine::GameObject> BuildTroop(int type, int tier) {
    auto o = std::make_shared<engine::GameObject>(TroopName(type) + std::to_string(tier));
    o->layer = engine::LayerMask::NameToLayer("Ignore Raycast");
    o->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    o->AddComponent<engine::SphereCollider>()->radius = 1.5f;
    auto character = o->AddComponent<Character>();
    character->SetIdentity(type, tier);
    switch (type) {
        case 0: AddWeapon<Gunner>(*o, tier); break;
        case 1: AddWeapon<Bomber>(*o, tier); break;
        case 2: AddWeapon<Sniper>(*o, tier); break;
        case 3: AddWeapon<Bazooka>(*o, tier); break;
        case 4: AddWeapon<Technician>(*o, tier); break;
        default: AddWeapon<Flamethrower>(*o, tier); break;
    }
    for (int s = 0; s < 3; ++s)
        character->stars.emplace_back(Child(*o, "Star" + std::to_string(s))->AddComponent<engine::Image>());
    for (int m = 1; m <= TROOP_TIER_MAX; ++m) character->starSpr.push_back("star-tier" + std::to_string(m));
    return o;
}

inline void RegisterTemplates(engine::World& world) {
    auto& res = world.Resources();
    for (int s = 1; s <= 4; ++s)
        res.RegisterPrefab("Prefabs/Stages/Stage" + std::to_string(s), [s] { return BuildStage(s); });
    for (int t = 0; t < TROOP_TYPE_COUNT; ++t)
        for (int m = 1; m <= TROOP_TIER_MAX; ++m)
            res.RegisterPrefab(Character::TemplatePath(t, m), [t, m] { return BuildTroop(t, m); });
    res.RegisterPrefab(COMMANDER_PATH, [] {
        auto o = std::make_shared<engine::GameObject>("Commander");
        o->AddComponent<Player>();
        return o;
    });
    res.RegisterPrefab("Prefabs/VFX/Merge", [] { return std::make_shared<engine::GameObject>("MergeEffect"); });
}

class BoardWorld : public ::testing::Test {
protected:
    BoardWorld() : world(engine::WorldOptions{.dataFolder = folder.Path(), .seed = 7}), scope(world) {
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<engine::Physics>(world));
        world.AddSystem(engine::World::SystemSlot::UI, std::make_shared<engine::UISystem>(world));
        RegisterTemplates(world);
        BuildCanvas();
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        gm->objectParent = world.CreateObject("Objects");
        gm->skins.emplace_back(world.Resources().Load(COMMANDER_PATH).prefab);
        BuildPreview();
        BuildAudio();
        board = world.CreateObject("TileManager")->AddComponent<TileManager>();
        auto uiObject = world.CreateObject("UIManager");
        ui = uiObject->AddComponent<UIManager>();
        ui->SetEnabled(false);  // its start-up would build every screen
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(FRAME);
    }
    // Loads the stage of `level` to its end, as the start-up and the transition do.
    void Load(int level) {
        gm->SetLevel(level);
        auto handle = gm->StartTask(gm->LoadLevel(false));
        for (int i = 0; i < 30 && handle.Running(); ++i) Frames(1);
        ASSERT_FALSE(handle.Running()) << "the stage load did not finish";
    }
    Tile& TileAt(int i) {
        Tile* t = board->TileAt(i);
        EXPECT_NE(t, nullptr) << "tile " << i;
        return *t;
    }
    // The troop on tile i, or nullptr.
    Character* TroopOn(int i) { return board->TileAt(i) ? board->TileAt(i)->character.Get() : nullptr; }
    // Puts a troop on tile i as a saved board would.
    Character* Put(int i, int type, int tier, int star) {
        auto troop =
            world.Instantiate(*world.Resources().Load(Character::TemplatePath(type, tier)).prefab, &TileAt(i).Owner());
        auto c = troop->GetComponentShared<Character>();
        c->SetStarValue(star);
        c->SetStar();
        TileAt(i).character = c;
        return c.get();
    }
    // Which preview model shows, as type * 5 + tier - 1, or -1 for none.
    int ShownPreview() const {
        for (size_t i = 0; i < preview->skins.size(); ++i)
            if (preview->skins[i]->ActiveSelf()) return static_cast<int>(i);
        return -1;
    }
    std::optional<engine::Vec2> ScreenOf(engine::Vec3 worldPoint) {
        const engine::Screen& s = world.GetScreen();
        return gm->cam->WorldToScreenPoint(worldPoint, {static_cast<float>(s.width), static_cast<float>(s.height)});
    }
    engine::Vec2 ScreenOfTile(int i) {
        auto p = ScreenOf(TileAt(i).Position());
        EXPECT_TRUE(p.has_value());
        return p.value_or(engine::Vec2{});
    }
    // A finger, one pointer transition per frame as the input phase takes them.
    void Press(engine::Vec2 at) {
        world.GetInput().QueuePointer(engine::Input::PointerEvent::MOVE, at);
        world.GetInput().QueuePointer(engine::Input::PointerEvent::DOWN, at);
        Frames(1);
        finger = at;
    }
    void MoveTo(engine::Vec2 to, int steps = 12) {
        const engine::Vec2 from = finger;
        for (int s = 1; s <= steps; ++s) {
            float k = static_cast<float>(s) / static_cast<float>(steps);
            world.GetInput().QueuePointer(engine::Input::PointerEvent::MOVE, from + (to - from) * k);
            Frames(1);
        }
        finger = to;
    }
    // Rests long enough for the sell area to have grown, then lets go.
    void Release(int restFrames = 40) {
        Frames(restFrames);
        world.GetInput().QueuePointer(engine::Input::PointerEvent::UP, finger);
        Frames(1);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        Press(from);
        MoveTo(to);
        Release();
    }

    PrefsTestFolder folder;
    engine::World world;
    engine::World::Scope scope;
    std::shared_ptr<GameManager> gm;
    std::shared_ptr<TileManager> board;
    std::shared_ptr<UIManager> ui;
    std::shared_ptr<TroopPreview> preview;
    std::shared_ptr<engine::Button> button;  // a UI button in the lower left corner, off the board
    engine::Vec2 finger;
    std::shared_ptr<engine::RecordingAudio> audio = std::make_shared<engine::RecordingAudio>();
    std::vector<std::string> Sounds() {
        return audio->TakeLines([](const std::string& clip) { return clip; });
    }

private:
    void BuildCanvas() {
        auto canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        auto b = world.CreateObject("Button", canvas.get());
        b->AddComponent<engine::RectTransform>()->Place({0, 0}, {150, 150}, {300, 300});
        b->AddComponent<engine::Image>();
        button = b->AddComponent<engine::Button>();
    }
    // Effects recorded by their SFX name.
    void BuildAudio() {
        world.Services().audio = audio;
        auto manager = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        manager->audioSourceSFX = std::make_shared<SoundSource>();
        for (const char* name : engine::EnumNames<SFX>::LIST)
            manager->SFXClip.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{name, 1}));
    }
    void BuildPreview() {
        auto rig = world.CreateObject("Preview");
        preview = rig->AddComponent<TroopPreview>();
        for (int i = 0; i < TroopPreview::SKIN_COUNT; ++i) {
            auto skin = world.CreateObject("Skin" + std::to_string(i), rig.get());
            skin->SetActive(false);
            preview->skins[static_cast<size_t>(i)] = skin;
        }
        gm->troopPreview = preview;
    }
};

}  // namespace game::test
