/*
 * Pins down which manager GameManager::Instance() and Find() return in the world that is current.
 * A World::Scope makes a world current for as long as it lives, and inside it Instance() hands out
 * a placed manager, creates one if there is none, or gives null once the manager has been
 * destroyed. Find() only looks and never creates. The later tests check that this state is kept
 * apart for each world and each manager type.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/presentation/ResourceManager.h"

namespace game {
namespace {

class SingletonTest : public ::testing::Test {
protected:
    // Declared before the world because members are built in order and destroyed in reverse: the
    // world needs the path when it is built, and is gone before the folder is.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};

    // The world owns the new object, so the returned pointer is borrowed and must not be used
    // after its owner is destroyed.
    GameManager* AddManager(const char* name) { return world.CreateObject(name)->AddComponent<GameManager>().get(); }
    // Asks the world directly, so it works without a Scope and cannot create a manager by
    // counting.
    int CountManagers() const { return static_cast<int>(world.FindObjectsOfType<GameManager>().size()); }
};

TEST_F(SingletonTest, EmptySceneGetsOneNamedManagerKeptAcrossScenes) {
    engine::World::Scope scope(world);
    GameManager* gm = GameManager::Instance();

    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Owner().name, "(singleton) GameManager");
    EXPECT_TRUE(gm->DontDestroyOnLoad());
    EXPECT_EQ(GameManager::Instance(), gm);  // cached, not created again
    EXPECT_EQ(CountManagers(), 1);
}

TEST_F(SingletonTest, PlacedManagerIsFoundAndNothingIsCreated) {
    engine::World::Scope scope(world);
    GameManager* placed = AddManager("GameManager");

    EXPECT_EQ(GameManager::Instance(), placed);
    // A single placed manager is handed out unmarked, unlike a created one, so it does not outlive
    // its scene.
    EXPECT_FALSE(placed->DontDestroyOnLoad());
    EXPECT_EQ(world.FindObjectByName("(singleton) GameManager"), nullptr);
}

TEST_F(SingletonTest, TwoPlacedManagersGiveTheFirstFound) {
    engine::World::Scope scope(world);
    GameManager* first = AddManager("First");
    AddManager("Second");

    EXPECT_EQ(GameManager::Instance(), first);
    // With two managers present the one chosen is marked to survive scene loads, and the second is
    // left in place.
    EXPECT_TRUE(first->DontDestroyOnLoad());
    EXPECT_EQ(CountManagers(), 2);
    EXPECT_EQ(world.FindObjectByName("(singleton) GameManager"), nullptr);
}

TEST_F(SingletonTest, DestroyedManagerMeansNothingForTheRestOfTheRun) {
    engine::World::Scope scope(world);
    GameManager* gm = AddManager("GameManager");
    // Resolved once first, so the destruction below hits a manager that has already been handed
    // out and cached.
    ASSERT_EQ(GameManager::Instance(), gm);

    world.Destroy(gm->Owner());
    // Steps a frame so that the destruction has been carried out before the lookup.
    world.Step(1.0 / 60);
    EXPECT_EQ(GameManager::Instance(), nullptr);

    // A manager placed after the loss is not adopted either: the ended state lasts as long as the
    // world, whatever is added to it.
    GameManager* later = AddManager("Later");
    world.Step(1.0 / 60);
    EXPECT_NE(later, nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(world.FindObjectByName("(singleton) GameManager"), nullptr);
}

TEST_F(SingletonTest, DestroyingOneManagerTypeLeavesTheOthers) {
    engine::World::Scope scope(world);
    GameManager* gm = AddManager("GameManager");
    world.Destroy(gm->Owner());
    world.Step(1.0 / 60);

    // GameManager has ended in this world, yet another type must still be created on demand, so
    // the ended state cannot be shared between types.
    ResourceManager* rm = ResourceManager::Instance();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->Owner().name, "(singleton) ResourceManager");
}

TEST_F(SingletonTest, NoWorldBeingSteppedGivesNothing) {
    // This test opens no Scope on purpose, and the assertion makes sure that none is left over
    // from elsewhere.
    ASSERT_EQ(engine::World::Current(), nullptr);
    // Empties the log so that the single line counted below can only come from the call under
    // test.
    engine::Log::TakeSince();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(CountManagers(), 0);
    // Said aloud, with the manager's name: the caller's action silently did nothing.
    auto lines = engine::Log::TakeSince();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::ERROR);
    EXPECT_EQ(lines[0].text,
              "GameManager::Instance() called outside a World::Scope: no world is being stepped or "
              "set up, so it returns nothing and the caller's action does nothing");
}

TEST_F(SingletonTest, EachWorldSeesItsOwnManager) {
    PrefsTestFolder otherFolder;
    engine::World other{engine::WorldOptions{otherFolder.Path()}};
    // Both managers are placed before any Scope is opened; which one Instance() returns depends on
    // the scope alone.
    GameManager* mine = AddManager("GameManager");
    GameManager* theirs = other.CreateObject("GameManager")->AddComponent<GameManager>().get();

    {
        engine::World::Scope scope(world);
        EXPECT_EQ(GameManager::Instance(), mine);
    }
    {
        engine::World::Scope scope(other);
        EXPECT_EQ(GameManager::Instance(), theirs);
    }

    // Losing the manager in one world must not end it in the other.
    world.Destroy(mine->Owner());
    world.Step(1.0 / 60);
    {
        engine::World::Scope scope(world);
        EXPECT_EQ(GameManager::Instance(), nullptr);
    }
    {
        engine::World::Scope scope(other);
        EXPECT_EQ(GameManager::Instance(), theirs);
    }
}

TEST_F(SingletonTest, FindNeverCreatesAndSeesHiddenManagers) {
    engine::World::Scope scope(world);
    EXPECT_EQ(GameManager::Find(), nullptr);
    EXPECT_EQ(CountManagers(), 0) << "Find made a manager";

    GameManager* gm = AddManager("GameManager");
    // An inactive owner does not hide the manager from Find().
    gm->Owner().SetActive(false);
    EXPECT_EQ(GameManager::Find(), gm);
    world.Destroy(gm->Owner());
    world.Step(1.0 / 60);
    EXPECT_EQ(GameManager::Find(), nullptr);
}

// A world made where a destroyed one stood must not see the old one's managers.
TEST_F(SingletonTest, ALaterWorldStartsWithoutTheEarlierOnesManagers) {
    // Each round frees its world before the next is allocated, so a new world may get the same
    // address. State kept by address alone would then leak from one round into the next.
    for (int round = 0; round < 3; round++) {
        PrefsTestFolder scratch;
        auto later = std::make_unique<engine::World>(engine::WorldOptions{scratch.Path()});
        // Declared last so that it is closed first, while the world it refers to still exists.
        engine::World::Scope scope(*later);
        EXPECT_EQ(GameManager::Find(), nullptr) << "round " << round;
        GameManager* gm = later->CreateObject("GameManager")->AddComponent<GameManager>().get();
        EXPECT_EQ(GameManager::Instance(), gm);
    }
}

}  // namespace
}  // namespace game
