/*
 * Builds a small scene and checks that dotted text paths such as levelController.player.bullet
 * read, write and call into it with the exact text or error expected. The component types register
 * their fields, properties, lists and operations in Reflect, and the resolver reaches them by
 * those names. The fixture sets up a fresh world for each test and keeps raw pointers to three
 * components, so a test can compare what a path did with the real member. Failures are folded into
 * strings starting with "error: ", which lets plain tables of path and text drive the larger
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "app/PathResolver.h"
#include "engine/PrefsTestFolder.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace {
// The position of each enumerator counts as well as its name: setting a mood to "0" gives CALM,
// while "7" is refused because only 0 to 2 exist.
enum class Mood { CALM, ANGRY, BORED };
}

// The names must stay in the order of the enumerators, since nothing else here ties a name to its
// value. They are also what a refused write lists: "want one of CALM, ANGRY, BORED".
template <>
struct engine::EnumNames<Mood> {
    static constexpr const char* const LIST[] = {"CALM", "ANGRY", "BORED"};
    static constexpr std::span<const char* const> NAMES{LIST};
};

namespace {

// Carries one member of each value kind that the paths print and parse. The defaults are the texts
// the read test expects, so changing one means changing that table too.
class Player final : public engine::Behaviour<Player> {
public:
    static constexpr const char* TYPE_NAME = "Player";
    int bullet = 3;
    float speed = 0.1f;
    double range = 2.5;
    bool armed = true;
    Mood mood = Mood::ANGRY;
    std::string title = "Rookie";
    std::vector<int> scores{10, 20, 30};
    void Reflect(engine::Reflector& r) override {
        r.Field("bullet", bullet);
        r.Field("speed", speed);
        r.Field("range", range);
        r.Field("armed", armed);
        r.Field("mood", mood);
        r.Field("title", title);
        // Registered as a list of values, so a path has to end in an index: scores[2] reads 30,
        // scores[3] is out of range, and plain scores is refused.
        r.Values("scores", scores);
    }
};

class Label final : public engine::Behaviour<Label> {
public:
    static constexpr const char* TYPE_NAME = "Label";
    std::string text;
    // Supplies the text when a path ends on the component itself, so uiMenu reads "Play". A
    // component without this override, such as the level controller, reads as "shown" or "hidden".
    std::string ConsoleText() const override { return text; }
    void Reflect(engine::Reflector& r) override { r.Field("text", text); }
};

class Controller final : public engine::Behaviour<Controller> {
public:
    static constexpr const char* TYPE_NAME = "LevelController";
    int maxSpawn = 12;
    engine::Ref<Player> player;
    void Reflect(engine::Reflector& r) override {
        r.Field("maxSpawn", maxSpawn);
        r.Field("player", player);
    }
};

// Besides its data it records what the resolver did to it: how often the setter and the operation
// ran, and which world was current at that moment.
class Manager final : public engine::Behaviour<Manager> {
public:
    static constexpr const char* TYPE_NAME = "GameManager";
    int money = 40;
    // Counts runs of the Money setter. It proves that a write went through the setter and that a
    // refused write never reached it, which the amount alone could not show.
    int setCalls = 0;
    int rounds = 0;
    engine::World* calledIn = nullptr;
    mutable engine::World* readIn = nullptr;
    // Links the manager to the level, so GameManager.levelController.maxSpawn crosses from one
    // object to another in a single path.
    engine::Ref<Controller> levelController;
    void Reflect(engine::Reflector& r) override {
        r.Property<int>(
            "Money", [this] { return money; },
            [this](int v) {
                money = v;
                setCalls++;
            });
        // Has a getter and no setter, which is what makes a write fail with "is read-only". The
        // getter notes the current world, so even a plain read leaves a trace to check.
        r.Property<int>("Kills", [this] {
            readIn = engine::World::Current();
            return 9;
        });
        r.Field("levelController", levelController);
        // An operation is neither a value nor an object: reading it says to use call, writing it
        // is refused, and stepping past it fails.
        r.Method("StartRound", [this] {
            rounds++;
            calledIn = engine::World::Current();
        });
    }
};

class Wallet final : public engine::Behaviour<Wallet> {
public:
    static constexpr const char* TYPE_NAME = "Wallet";
    int coins = 5;
    void Reflect(engine::Reflector& r) override { r.Field("coins", coins); }
};

class Audio final : public engine::Behaviour<Audio> {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";
    int volume = 7;
    void Reflect(engine::Reflector& r) override { r.Field("volume", volume); }
};

class Ui final : public engine::Behaviour<Ui> {
public:
    static constexpr const char* TYPE_NAME = "UIManager";
    Mood currState = Mood::CALM;
    engine::Ref<Label> uiMenu;
    // SetUp leaves this unset on purpose of the null case: uiEmpty.text must report that uiEmpty
    // is null.
    engine::Ref<Label> uiEmpty;
    // Refers to an object and not to a component, so uiPanel.text has to find the field on a
    // component of that object.
    engine::Ref<engine::GameObject> uiPanel;
    std::vector<engine::Ref<Label>> armyBase;
    void Reflect(engine::Reflector& r) override {
        r.Field("currState", currState);
        r.Field("uiMenu", uiMenu);
        r.Field("uiEmpty", uiEmpty);
        r.Field("uiPanel", uiPanel);
        // Registered as a list of references, so each entry needs an index and can be null on its
        // own after its label is destroyed.
        r.Refs("armyBase", armyBase);
    }
};

// Managers on one object with a sibling, a level under them, screens under a
// canvas, an inactive audio object and a second wallet later in the hierarchy.
class PathResolverTest : public testing::Test {
protected:
    // The order of creation matters: Managers comes before SpareWallet, so Wallet.coins must find
    // the wallet with 5 coins and not the one with 9.
    void SetUp() override {
        engine::WorldOptions options;
        options.dataFolder = folder.Path();
        world = std::make_unique<engine::World>(options);

        auto managers = world->CreateObject("Managers");
        manager = managers->AddComponent<Manager>().get();
        // Shares the object with the manager, which is what lets GameManager.coins resolve
        // although the manager has no such field.
        managers->AddComponent<Wallet>();
        auto level = world->CreateObject("Level", managers.get());
        auto controller = level->AddComponent<Controller>();
        auto playerObject = world->CreateObject("PlayerObject", level.get());
        player = playerObject->AddComponent<Player>().get();
        controller->player = player;
        manager->levelController = controller;

        auto canvas = world->CreateObject("Canvas");
        ui = canvas->AddComponent<Ui>().get();
        ui->uiMenu = MakeLabel("MenuLabel", "Play", canvas.get());
        ui->armyBase = {MakeLabel("Army0", "Tent", canvas.get()), MakeLabel("Army1", "Barracks", canvas.get())};
        auto panel = world->CreateObject("Panel", canvas.get());
        panel->AddComponent<Label>()->text = "Gold";
        ui->uiPanel = panel.get();

        auto audio = world->CreateObject("Audio");
        audio->AddComponent<Audio>();
        audio->SetActive(false);
        world->CreateObject("SpareWallet")->AddComponent<Wallet>()->coins = 9;
    }

    // Makes an object with one label on it and returns the component. Name and text are separate,
    // so uiMenu.name ("MenuLabel") can be told from uiMenu ("Play").
    Label* MakeLabel(const std::string& name, const std::string& text, engine::GameObject* parent) {
        auto label = world->CreateObject(name, parent)->AddComponent<Label>();
        label->text = text;
        return label.get();
    }

    // Each call makes a new resolver on the same world, so one lookup cannot depend on what an
    // earlier resolver object held.
    app::PathResolver Paths() const { return app::PathResolver(*world); }
    // Gives the value's text, or the message behind "error: ". The transient flag is lost here, so
    // tests that check it use Paths().Get directly.
    std::string Get(const std::string& path) const {
        auto r = Paths().Get(path);
        return r.Ok() ? *r.value : "error: " + r.error.message;
    }
    // An empty string means the write succeeded, since a failure always begins with "error: ".
    std::string Set(const std::string& path, const std::string& text) const {
        auto e = Paths().Set(path, text);
        return e ? "error: " + e->message : "";
    }

    // Declared before the world because members are destroyed in reverse order: the world goes
    // first, while its data folder still exists.
    PrefsTestFolder folder;
    std::unique_ptr<engine::World> world;
    Manager* manager = nullptr;
    Player* player = nullptr;
    Ui* ui = nullptr;
};

TEST_F(PathResolverTest, GetPrintsValuesAndObjectsAsTheConsoleShowsThem) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"GameManager.Money", "40"},
        {"GameManager.levelController.maxSpawn", "12"},
        {"levelController.player.bullet", "3"},
        {"levelController.player.speed", "0.1"},  // shortest round-trip, not 0.100000001
        {"levelController.player.range", "2.5"},
        {"levelController.player.armed", "true"},
        {"levelController.player.mood", "ANGRY"},
        {"levelController.player.title", "Rookie"},
        {"levelController.player.scores[2]", "30"},
        {"UIManager.currState", "CALM"},
        {"uiMenu", "Play"},                // a widget's own console text
        {"armyBase[1].text", "Barracks"},  // screen shorthand with an index
        {"UIManager.armyBase[0]", "Tent"},
        {"levelController", "shown"},  // a component reads as its object
        {"uiPanel", "shown"},          // a scene object
        {"uiPanel.text", "Gold"},      // object -> its component's field
        {"uiMenu.name", "MenuLabel"},  // component -> its object's field
        {"uiMenu.active", "true"},
        {"GameManager.coins", "5"},    // component -> a sibling's field
        {"Wallet.coins", "5"},         // first in hierarchy order
        {"AudioManager.volume", "7"},  // roots on inactive objects count
        {"Time.frameCount", "0"},
        {"Time.timeScale", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(c.path), c.text) << c.path;
}

TEST_F(PathResolverTest, UnusablePathsNameTheFailingStep) {
    struct Case {
        const char* path;
        const char* error;
        // Expected true where the path is well formed but the scene cannot serve it now, as with a
        // null reference or an index past the end. Misspelt names, wrong kinds and bad syntax
        // expect false.
        bool transient;
    };
    // The message names the path up to the step that failed, not the whole input. With two entries
    // in armyBase, index 2 is the first one out of range; the very long index does not fit 64 bits
    // and must be called bad rather than wrap round to a valid entry.
    const Case cases[] = {
        {"GameManager.foo", "no field 'foo' on GameManager", false},
        {"levelController.player.foo", "no field 'foo' on levelController.player", false},
        {"armyBase[1].foo", "no field 'foo' on armyBase[1]", false},
        {"nothing.Money", "unknown root 'nothing'", false},
        {"armyBase[2]", "index 2 out of range for 'armyBase' (2 entries)", true},
        {"levelController.player.scores[3]", "index 3 out of range for 'levelController.player.scores' (3 entries)",
         true},
        {"armyBase", "'armyBase' is a list: add [i]", false},
        {"levelController.player.scores", "'levelController.player.scores' is a list: add [i]", false},
        {"GameManager.Money[0]", "'GameManager.Money' is not a list", false},
        {"GameManager[0].Money", "'GameManager' is not a list", false},
        {"GameManager.Money.digits", "'GameManager.Money' is a value, it has no field 'digits'", false},
        {"GameManager.StartRound.x", "'GameManager.StartRound' is an operation, not an object", false},
        {"GameManager.StartRound", "'GameManager.StartRound' is an operation: use call", false},
        {"uiEmpty.text", "'uiEmpty' is null", true},
        {"", "bad path '': a name is missing", false},
        {"GameManager..Money", "bad path 'GameManager..Money': unexpected '.'", false},
        {"GameManager.", "bad path 'GameManager.': a name is missing", false},
        {"armyBase[", "bad path 'armyBase[': missing ']'", false},
        {"armyBase[x]", "bad path 'armyBase[x]': bad index 'x'", false},
        {"armyBase[-1]", "bad path 'armyBase[-1]': bad index '-1'", false},
        {"armyBase[99999999999999999999999]",
         "bad path 'armyBase[99999999999999999999999]': bad index "
         "'99999999999999999999999'",
         false},
        {"armyBase[0]x", "bad path 'armyBase[0]x': unexpected 'x'", false},
    };
    for (const Case& c : cases) {
        auto r = Paths().Get(c.path);
        // Stops the test here, because the error below only means something when the lookup
        // failed.
        ASSERT_FALSE(r.Ok()) << c.path;
        EXPECT_EQ(r.error.message, c.error) << c.path;
        EXPECT_EQ(r.error.transient, c.transient) << c.path;
    }
}

TEST_F(PathResolverTest, DestroyedTargetsReadAsNullNotAsStaleObjects) {
    world->Destroy(player->Owner());
    world->Destroy(ui->armyBase[0]->Owner());
    // The paths are read after a full step, once the world has had a frame to carry out both
    // removals. The player pointer must not be used from here on.
    world->Step(1.0 / 60.0);
    auto r = Paths().Get("levelController.player.bullet");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.error.message, "'levelController.player' is null");
    EXPECT_TRUE(r.error.transient);
    // The destroyed label keeps its slot and reads as null. The list does not close up, so index 1
    // is still "Barracks".
    EXPECT_EQ(Get("armyBase[0]"), "error: 'armyBase[0]' is null");
    EXPECT_EQ(Get("armyBase[1]"), "Barracks");
}

TEST_F(PathResolverTest, ActiveAndShownFollowTheScene) {
    EXPECT_EQ(Set("uiPanel.active", "false"), "");
    EXPECT_EQ(Get("uiPanel"), "hidden");
    EXPECT_EQ(Get("uiPanel.active"), "false");
    EXPECT_EQ(Get("uiPanel.text"), "Gold");  // hidden objects stay readable
    EXPECT_EQ(Paths().Shown("uiPanel").value, false);

    // A component is shown with its object, and hidden with any parent.
    EXPECT_EQ(Paths().Shown("uiMenu").value, true);
    // Switches off the canvas, the parent of the menu label. The label's own flag is untouched, so
    // active reads false while activeSelf still reads true.
    ui->Owner().SetActive(false);
    EXPECT_EQ(Paths().Shown("uiMenu").value, false);
    EXPECT_EQ(Get("uiMenu.active"), "false");
    EXPECT_EQ(Get("uiMenu.activeSelf"), "true");

    // The path itself resolves, but to a number, and only objects and components can be shown or
    // hidden.
    auto notObject = Paths().Shown("GameManager.Money");
    ASSERT_FALSE(notObject.Ok());
    EXPECT_EQ(notObject.error.message, "'GameManager.Money' is not a scene object");
}

TEST_F(PathResolverTest, SetWritesThroughSetters) {
    EXPECT_EQ(Set("GameManager.Money", "250"), "");
    EXPECT_EQ(manager->money, 250);
    // Exactly one run: the resolver neither bypasses the setter nor calls it a second time.
    EXPECT_EQ(manager->setCalls, 1);
    EXPECT_EQ(Set("levelController.player.mood", "BORED"), "");
    EXPECT_EQ(player->mood, Mood::BORED);
    EXPECT_EQ(Set("levelController.player.mood", "0"), "");
    EXPECT_EQ(player->mood, Mood::CALM);
    EXPECT_EQ(Set("levelController.player.armed", "false"), "");
    EXPECT_FALSE(player->armed);
    EXPECT_EQ(Set("levelController.player.speed", "0.25"), "");
    // 0.25 has an exact binary form, so the float can be compared without a tolerance; the same
    // holds for 0.5 below.
    EXPECT_EQ(player->speed, 0.25f);
    EXPECT_EQ(Set("levelController.player.title", "Veteran Sergeant"), "");
    EXPECT_EQ(player->title, "Veteran Sergeant");
    EXPECT_EQ(Set("levelController.player.scores[1]", "-4"), "");
    EXPECT_EQ(player->scores, (std::vector<int>{10, -4, 30}));
    EXPECT_EQ(Set("Time.timeScale", "0.5"), "");
    EXPECT_EQ(world->GetTime().timeScale, 0.5f);
}

TEST_F(PathResolverTest, SetRefusesWhatDoesNotFitAndChangesNothing) {
    struct Case {
        const char* path;
        const char* text;
        const char* error;
    };
    // Two kinds of refusal appear here. Text of the wrong form "does not fit" and the message says
    // what is wanted; text of the right form that the target cannot accept gives "cannot set", as
    // 99999999999 does, being above the 2147483647 a 32-bit int can hold.
    const Case cases[] = {
        {"GameManager.Money", "abc", "'abc' does not fit 'GameManager.Money': want a whole number"},
        {"GameManager.Money", "1.5", "'1.5' does not fit 'GameManager.Money': want a whole number"},
        {"GameManager.Money", "99999999999", "cannot set 'GameManager.Money' to '99999999999'"},
        {"GameManager.Kills", "1", "'GameManager.Kills' is read-only"},
        {"levelController.player.speed", "nan", "'nan' does not fit 'levelController.player.speed': want a number"},
        {"levelController.player.range", "inf", "'inf' does not fit 'levelController.player.range': want a number"},
        {"levelController.player.mood", "HAPPY",
         "'HAPPY' does not fit 'levelController.player.mood': want one of CALM, ANGRY, BORED"},
        {"levelController.player.mood", "7",
         "'7' does not fit 'levelController.player.mood': want one of CALM, ANGRY, BORED"},
        {"levelController.player.armed", "yes",
         "'yes' does not fit 'levelController.player.armed': want true or false"},
        {"Time.frameCount", "5", "'Time.frameCount' is read-only"},
        {"Time.timeScale", "-1", "cannot set 'Time.timeScale' to '-1'"},
        {"Time.timeScale", "1000", "cannot set 'Time.timeScale' to '1000'"},
        {"uiMenu", "x", "'uiMenu' is not a value"},
        {"GameManager.StartRound", "1", "'GameManager.StartRound' is not a value"},
        {"GameManager.nope", "1", "no field 'nope' on GameManager"},
    };
    for (const Case& c : cases) EXPECT_EQ(Set(c.path, c.text), std::string("error: ") + c.error) << c.path;
    // The defaults must have survived the whole table, and the setter must not have run even once.
    EXPECT_EQ(manager->money, 40);
    EXPECT_EQ(manager->setCalls, 0);
    EXPECT_EQ(player->mood, Mood::ANGRY);
    EXPECT_EQ(world->GetTime().timeScale, 1.0f);
}

TEST_F(PathResolverTest, ReadsAndCallsRunInsideTheWorldScope) {
    // No world is current at the start, so a world recorded by the callbacks below can only have
    // been made current by the resolver.
    ASSERT_EQ(engine::World::Current(), nullptr);
    // An empty optional means the operation ran without an error.
    EXPECT_EQ(Paths().Call("GameManager.StartRound"), std::nullopt);
    EXPECT_EQ(manager->rounds, 1);
    EXPECT_EQ(manager->calledIn, world.get());
    EXPECT_EQ(Get("GameManager.Kills"), "9");
    EXPECT_EQ(manager->readIn, world.get());
    // The resolver must also put the previous state back, leaving no world current after its
    // calls.
    EXPECT_EQ(engine::World::Current(), nullptr);

    auto notOperation = Paths().Call("GameManager.Money");
    ASSERT_TRUE(notOperation.has_value());
    EXPECT_EQ(notOperation->message, "'GameManager.Money' is not an operation");
    EXPECT_EQ(manager->rounds, 1);
}

}  // namespace
