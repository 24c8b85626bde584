/*
 * Feeds pointer events into a World with a UI system and checks which object is hit and which
 * widget reacts. An event goes into the input queue, the next world step hands it to the UI
 * system, the canvas is raycast for the topmost target, and the widget there or above it in the
 * hierarchy takes the press. The fixture builds one canvas with one button, and its helpers
 * deliver one event per step, so a tap takes two frames. Positions are given in screen pixels with
 * y pointing up, which equal canvas units except where a test changes the screen size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;
using PE = Input::PointerEvent;

// Records the pointer callbacks its object receives.
class PointerProbe : public Behaviour<PointerProbe> {
public:
    static constexpr const char* TYPE_NAME = "PointerProbe";
    void OnPointerEnter() override { events.push_back("enter"); }
    void OnPointerExit() override { events.push_back("exit"); }
    void OnPointerDown() override { events.push_back("down"); }
    void OnPointerUp() override { events.push_back("up"); }
    std::vector<std::string> events;
};

// A 1080x1920 screen (one pixel per canvas unit unless a test changes it) with
// one button of 200x100 centred at (540, 960).
class UIInputTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the world, the UI system and the canvas object
    // already exist. The stretched root rect makes the canvas cover the screen, which puts a child
    // at offset (0, 0) at its centre.
    UIInputTest() {
        world.AddSystem(World::SystemSlot::UI, ui);
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        canvasObject->AddComponent<RectTransform>()->Stretch();
        button = AddButton("play", canvasObject.get(), {0, 0}, {200, 100});
        button->AddListener([this] { clicks++; });
    }

    // The position is an offset from the centre of the parent, so (300, -500) on the canvas puts
    // the centre at (540 + 300, 960 - 500) = (840, 460). The Image gives the raycast something to
    // hit.
    std::shared_ptr<GameObject> AddPanel(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        auto o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, position, size);
        o->AddComponent<Image>();
        return o;
    }
    // The button shares its object with the Image, so a hit on that graphic is a hit on the
    // button.
    std::shared_ptr<Button> AddButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        return AddPanel(name, parent, position, size)->AddComponent<Button>();
    }
    // Created last, so it lies above the siblings that exist at that moment. A test that wants it
    // underneath has to reorder it.
    std::shared_ptr<GameObject> AddBlocker() {
        auto o = world.CreateObject("blocker", canvasObject.get());
        o->AddComponent<RectTransform>()->Stretch();
        o->AddComponent<Image>()->color.a = 0;  // invisible, still takes the pointer
        return o;
    }
    // Queues and steps together, so the event has been handled by the time this returns and the
    // caller can check the result at once.
    void Pointer(PE event, Vec2 at) {
        world.GetInput().QueuePointer(event, at);
        world.Step(FRAME);
    }
    void Tap(Vec2 at) {
        Pointer(PE::DOWN, at);
        Pointer(PE::UP, at);
    }

    // The order counts: the world needs the folder's path, and the UI system and the canvas object
    // need the world.
    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    std::shared_ptr<UISystem> ui = std::make_shared<UISystem>(world);
    std::shared_ptr<GameObject> canvasObject = world.CreateObject("Canvas");
    std::shared_ptr<Button> button;
    int clicks = 0;
    // Slightly off the centre, yet well inside the button, which spans x 440 to 640 and y 910 to
    // 1010.
    const Vec2 onButton{560, 940};
    const Vec2 offButton{100, 100};
};

TEST_F(UIInputTest, PressAndReleaseOverAButtonClicksItOnce) {
    Pointer(PE::DOWN, onButton);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    Pointer(PE::UP, onButton);
    EXPECT_EQ(clicks, 1);
    world.Step(FRAME);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, QueuedPressAndReleaseFallIntoTwoFrames) {
    // Both events are queued before a single step. The input hands out the press in the first
    // frame and the release in the next, so even a tap shorter than a frame shows a held state and
    // clicks.
    world.GetInput().QueuePointer(PE::DOWN, onButton);
    world.GetInput().QueuePointer(PE::UP, onButton);
    world.Step(FRAME);
    EXPECT_TRUE(world.GetInput().PointerHeld());
    EXPECT_EQ(clicks, 0);
    world.Step(FRAME);
    EXPECT_TRUE(world.GetInput().PointerUp());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, NoClickWhenTheTapCannotReachTheButton) {
    struct Case {
        std::string name;
        std::function<void()> setup;
        Vec2 down, up;
        // The default is an empty action, so rows that leave the field out can still be called;
        // calling a std::function with no target would throw.
        std::function<void()> betweenPressAndRelease = [] {};
    };
    const std::vector<Case> cases = {
        {"released elsewhere", [] {}, onButton, offButton},
        {"pressed elsewhere, released over it", [] {}, offButton, onButton},
        {"not interactable", [this] { button->interactable = false; }, onButton, onButton},
        {"object inactive", [this] { button->Owner().SetActive(false); }, onButton, onButton},
        {"parent inactive", [this] { canvasObject->SetActive(false); }, onButton, onButton},
        {"button component disabled", [this] { button->SetEnabled(false); }, onButton, onButton},
        {"graphic not a raycast target", [this] { button->Owner().GetComponent<Image>()->raycastTarget = false; },
         onButton, onButton},
        {"deactivated between press and release", [] {}, onButton, onButton,
         [this] { button->Owner().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button and each switches off something different, so all switches go
        // back on first. Otherwise an earlier case could be the reason that a later one sees no
        // click.
        button->interactable = true;
        button->SetEnabled(true);
        button->Owner().SetActive(true);
        button->Owner().GetComponent<Image>()->raycastTarget = true;
        canvasObject->SetActive(true);
        clicks = 0;
        c.setup();
        Pointer(PE::DOWN, c.down);
        // Runs after the press has been handled and before the release is queued, the only moment
        // when a held button can lose its click this way.
        c.betweenPressAndRelease();
        Pointer(PE::UP, c.up);
        EXPECT_EQ(clicks, 0);
    }
}

// The pressed look follows the finger: on while held over the button, off when
// it slides away or lifts, and never on a button a tap cannot reach.
TEST_F(UIInputTest, AButtonLooksPressedOnlyWhileHeldOverIt) {
    Pointer(PE::DOWN, onButton);
    EXPECT_TRUE(button->IsPressed());
    Pointer(PE::MOVE, offButton);
    EXPECT_FALSE(button->IsPressed()) << "slid off";
    Pointer(PE::MOVE, onButton);
    EXPECT_TRUE(button->IsPressed()) << "back over it";
    Pointer(PE::UP, onButton);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Pointer(PE::DOWN, onButton);
    EXPECT_FALSE(button->IsPressed()) << "a disabled button with nothing to say does not move";
    Pointer(PE::UP, onButton);

    button->interactable = true;
    Pointer(PE::DOWN, onButton);
    button->Owner().SetActive(false);
    // No step lies between hiding the button and this check, so the pressed state has to take the
    // object's activity into account at once.
    EXPECT_FALSE(button->IsPressed()) << "hidden while held";
    button->Owner().SetActive(true);
    // Released away from the button, to end the press that was begun before it was hidden.
    Pointer(PE::UP, offButton);
    EXPECT_FALSE(button->IsPressed());
}

// A locked button answers a tap through its locked listeners, never its click listeners.
TEST_F(UIInputTest, ALockedButtonRunsItsLockedListenersOnly) {
    int lockedTaps = 0;
    // Having a locked listener is what lets a button that is not interactable take the press. The
    // previous test has none, and there the button stays still.
    button->AddLockedListener([&lockedTaps] { lockedTaps++; });
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lockedTaps, 0) << "an interactable button clicks";

    button->interactable = false;
    Pointer(PE::DOWN, onButton);
    EXPECT_TRUE(button->IsPressed()) << "a locked button with a note reacts to the finger";
    Pointer(PE::UP, onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lockedTaps, 1);

    // The locked answer follows the same rule as a click: press and release must both be over the
    // button.
    Pointer(PE::DOWN, onButton);
    Pointer(PE::UP, offButton);
    EXPECT_EQ(lockedTaps, 1) << "released elsewhere";
    button->Owner().SetActive(false);
    Tap(onButton);
    EXPECT_EQ(lockedTaps, 1) << "hidden";
}

TEST_F(UIInputTest, TopmostRaycastTargetTakesTheTap) {
    struct Case {
        std::string name;
        bool blockerOnTop;
        bool raycastTarget;
        bool active;
        int expectedClicks;
    };
    // Only an active raycast target above the button keeps the tap from it. In the other rows the
    // blocker lies below, ignores rays or is inactive, and the button gets its click.
    const std::vector<Case> cases = {
        {"later sibling blocker swallows the tap", true, true, true, 0},
        {"earlier sibling lies underneath", false, true, true, 1},
        {"blocker not a raycast target", true, false, true, 1},
        {"blocker inactive", true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto blocker = AddBlocker();
        // Index 0 puts the blocker before the button among the canvas's children. Later siblings
        // lie on top, so the button then covers it.
        if (!c.blockerOnTop) blocker->GetTransform().SetSiblingIndex(0);
        blocker->GetComponent<Image>()->raycastTarget = c.raycastTarget;
        blocker->SetActive(c.active);
        clicks = 0;
        Tap(onButton);
        EXPECT_EQ(clicks, c.expectedClicks);
        // Asks the UI system directly as well, so a failure tells whether the hit or the click
        // handling went wrong.
        EXPECT_EQ(ui->Raycast(onButton), c.expectedClicks ? &button->Owner() : blocker.get());
        // The blocker must be gone before the next case adds its own, or two would be stacked over
        // the button.
        world.Destroy(*blocker);
        world.Step(FRAME);
    }
}

TEST_F(UIInputTest, AChildGraphicClicksItsButton) {
    // The icon covers x 515 to 565 and y 935 to 985 around the button's centre, so the tap at
    // (560, 940) falls on both, and the child is on top.
    auto icon = AddPanel("icon", &button->Owner(), {0, 0}, {50, 50});
    auto probe = icon->AddComponent<PointerProbe>();
    auto buttonProbe = button->Owner().AddComponent<PointerProbe>();
    Tap(onButton);
    EXPECT_EQ(ui->Raycast(onButton), icon.get());
    EXPECT_EQ(clicks, 1);
    // The graphic hit and the widget it belongs to both hear press and release.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "up"}));
    // Enter goes to the hit graphic alone, so the button's probe hears only the press and the
    // release.
    EXPECT_EQ(buttonProbe->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UIInputTest, NestedButtonIsHitWhereItsRectLies) {
    auto panel = AddPanel("panel", canvasObject.get(), {300, -500}, {400, 400});
    // Turned off so that a ray which misses the button hits nothing; otherwise the panel behind it
    // would answer.
    panel->GetComponent<Image>()->raycastTarget = false;
    auto group = world.CreateObject("group", panel.get());  // no rect: laid out in the panel
    auto corner = AddButton("corner", group.get(), {0, 0}, {80, 60});
    // Anchored and pivoted at the top left corner. The panel is centred at (840, 460) and 400
    // wide, so that corner is (640, 660). The offset moves it to (650, 650), and a height of 60
    // puts the bottom edge at 590, the values expected below.
    corner->Owner().GetComponent<RectTransform>()->Place({0, 1}, {10, -10}, {80, 60}, {0, 1});
    int cornerClicks = 0;
    corner->AddListener([&] { cornerClicks++; });
    Rect rect = corner->Owner().GetComponent<RectTransform>()->CanvasRect();
    ASSERT_NEAR(rect.x, 650, 1e-3f);
    ASSERT_NEAR(rect.y, 590, 1e-3f);

    EXPECT_EQ(ui->Raycast(rect.Center()), &corner->Owner());
    // One unit left of the button is x = 649, still within the panel, which begins at 640.
    EXPECT_EQ(ui->Raycast({rect.x - 1, rect.Center().y}), nullptr);
    Tap(rect.Center());
    EXPECT_EQ(cornerClicks, 1);
}

TEST_F(UIInputTest, HoverChangesSendEnterAndExit) {
    auto probe = button->Owner().AddComponent<PointerProbe>();
    Pointer(PE::MOVE, offButton);
    Pointer(PE::MOVE, onButton);
    // Moving within the same graphic must not send a second enter, so the list below holds just
    // one pair.
    Pointer(PE::MOVE, onButton + Vec2{10, 0});
    Pointer(PE::MOVE, offButton);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(UIInputTest, RaycasterOffLetsNothingThrough) {
    // Disabling the raycaster takes the whole canvas out of hit testing, while its objects stay
    // active and need no change to work again.
    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Pointer(PE::MOVE, onButton);
    EXPECT_EQ(ui->Raycast(onButton), nullptr);
    EXPECT_FALSE(ui->IsPointerOverUI());
    Tap(onButton);
    EXPECT_EQ(clicks, 0);

    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, PointerOverUIFollowsTheHit) {
    Pointer(PE::MOVE, onButton);
    EXPECT_TRUE(ui->IsPointerOverUI());
    Pointer(PE::MOVE, offButton);
    EXPECT_FALSE(ui->IsPointerOverUI());
    // No pointer event or step follows, so the answer must come from a new look at what lies under
    // the last position, not from a result kept from the previous frame.
    AddBlocker();
    EXPECT_TRUE(ui->IsPointerOverUI()) << "a full-screen blocker counts as UI";
}

TEST_F(UIInputTest, ScreenPixelsAreConvertedToCanvasUnits) {
    world.GetScreen() = Screen{540, 960};  // half scale: the button is at (270, 480) in pixels
    // The canvas keeps its 1080x1920 units, so pixels count double: (280, 470) becomes (560, 940),
    // on the button. The next tap at pixel (560, 940) becomes (1120, 1880), far outside it.
    Tap({280, 470});
    EXPECT_EQ(clicks, 1);
    Tap(onButton);  // the same pixels now lie up and right of the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, SwitchTogglesOnTapAndFiresOnce) {
    auto panel = AddPanel("sound", canvasObject.get(), {0, -400}, {200, 100});
    auto toggle = panel->AddComponent<Switch>();
    auto check = world.CreateObject("check", panel.get());
    // The switch turns this object on and off to show its state, so the test reads the state both
    // from the switch and from the object.
    toggle->onGraphic = check;
    std::vector<bool> changes;
    toggle->AddListener([&](bool on) { changes.push_back(on); });
    const Vec2 onSwitch{540, 560};

    // The switch starts on, so the first tap turns it off. The listener gets the new state, hence
    // false and then true in the list.
    Tap(onSwitch);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->ActiveSelf());
    Tap(onSwitch);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    toggle->interactable = false;
    Tap(onSwitch);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UIInputTest, DraggingASliderSetsItsValueFromThePointer) {
    auto track = AddPanel("volume", canvasObject.get(), {0, 400}, {800, 60});  // x from 140 to 940
    auto slider = track->AddComponent<Slider>();
    slider->maxValue = 10;
    auto fill = AddPanel("fill", track.get(), {0, 0}, {800, 60})->GetComponent<Image>();
    // The fill covers the whole track as a child on top of it. With raycasts off, the pointer
    // reaches the track that carries the slider.
    fill->raycastTarget = false;
    slider->fill = fill;
    std::vector<float> changes;
    slider->AddListener([&](float v) { changes.push_back(v); });
    const float y = 1360;

    // The value comes from the place along the track: (340 - 140) / 800 = 0.25, times the maximum
    // of 10 gives 2.5. The press alone sets it, without any move.
    Pointer(PE::DOWN, {340, y});
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    Pointer(PE::MOVE, {540, y + 300});  // off the track vertically: the drag goes on
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    // Far beyond the right end, so the value is held at the maximum of 10 rather than
    // extrapolated.
    Pointer(PE::MOVE, {2000, y});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    Pointer(PE::UP, {2000, y});
    Pointer(PE::MOVE, {140, y});  // released: moving no longer drags
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    // Three entries for three different values: the release at the same place adds none, and
    // neither does the move after it.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 5, 10}));

    slider->interactable = false;
    // Pressing at the left end would bring the value to 0 if the slider still listened.
    Pointer(PE::DOWN, {140, y});
    Pointer(PE::UP, {140, y});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
}

}  // namespace
