/*
 * Checks the list of draw commands made from a canvas. A test builds a `UiWorld` of a chosen pixel
 * size, adds boxes in canvas units and reads the commands back; their order is the painting order,
 * so later ones cover earlier ones. At 1080 by 1920 one canvas unit is one pixel, which is why the
 * tests that are not about scaling mostly use that size. Changes to a widget show up only in a
 * list built afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "frontend/UiDrawList.h"

using namespace engine;
using frontend::UiCommand;
using frontend::UiDrawList;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A world with a canvas on a screen of the given pixel size.
class UiWorld {
public:
    // Members are ready before this body runs, in the order folder, world, canvas. Each needs the
    // one before it, so their declarations must not be reordered.
    UiWorld(int width, int height) : world(Options(folder, width, height)) {
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
    }
    // A null parent puts the box directly on the canvas. `position` is the offset of the box's
    // centre from the anchor point, in canvas units with y pointing up.
    GameObject& Add(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    Color color = {1, 1, 1, 1}) {
        auto o = world.CreateObject(name, parent ? parent : canvas.get());
        o->AddComponent<RectTransform>()->Place(anchor, position, size);
        o->AddComponent<Image>()->color = color;
        return *o;
    }
    std::vector<UiCommand> Build() { return UiDrawList::Build(world); }

    PrefsTestFolder folder;
    World world;
    std::shared_ptr<GameObject> canvas = world.CreateObject("Canvas");

private:
    // Static because it runs while the object is still being built: it may use only the folder
    // handed to it, not the world it prepares options for.
    static WorldOptions Options(PrefsTestFolder& f, int w, int h) {
        WorldOptions o{f.Path()};
        o.screen = {w, h};
        return o;
    }
};

// `pixels` is the expected result as left, bottom, width and height, while `position` and `size`
// are in canvas units.
struct PixelCase {
    int width, height;
    Vec2 anchor, position, size;
    Rect pixels;
    float fontPixels;  // of a 48-unit label
};

// Canvas units are scaled to the screen; the origin stays bottom-left.
TEST(UiDrawList, CanvasRectsBecomeScreenPixels) {
    // The third case, traced: at 540 by 960 the scale is 0.5. The anchor is the top left corner
    // (0, 960), and the offset (100, -50) becomes (50, -25), so the centre is (50, 935). Taking
    // off half of 100 by 50 pixels gives (0, 910). In the last case the scale is 1 and the canvas
    // 1920 wide, so the centre lies at x 1820 and the left edge at 1720.
    const std::vector<PixelCase> cases = {
        {540, 960, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}, 24},
        {1080, 1920, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}, 48},
        {540, 960, {0, 1}, {100, -50}, {200, 100}, {0, 910, 100, 50}, 24},
        {1080, 1920, {1, 0}, {-100, 50}, {200, 100}, {880, 0, 200, 100}, 48},
        // Wider than the reference: the scale follows the height and the canvas grows sideways.
        {1920, 1920, {1, 0.5f}, {-100, 0}, {200, 100}, {1720, 910, 200, 100}, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiWorld ui(c.width, c.height);
        GameObject& box = ui.Add("box", nullptr, c.anchor, c.position, c.size);
        auto label = box.AddComponent<Label>();
        label->text = "Hi";
        label->fontSize = 48;
        auto list = ui.Build();
        // One object with an image and a label gives two commands with the same rectangle, the
        // image first so that the text lies on top.
        ASSERT_EQ(list.size(), 2u);
        ExpectRect(list[0].pixels, c.pixels);
        ExpectRect(list[1].pixels, c.pixels);
        EXPECT_NEAR(list[1].pixelSize, c.fontPixels, 1e-3f);
    }
}

TEST(UiDrawList, ParentsFirstLaterSiblingsOnTopHiddenLeftOut) {
    UiWorld ui(1080, 1920);
    // The red value serves as each box's name, so the order of the commands can be read from their
    // colours alone.
    GameObject& panel = ui.Add("panel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 600}, {0.1f, 0, 0, 1});
    ui.Add("first", &panel, {0, 0}, {50, 50}, {100, 100}, {0.2f, 0, 0, 1});
    GameObject& hidden = ui.Add("hidden", &panel, {0, 0}, {0, 0}, {10, 10}, {0.3f, 0, 0, 1});
    ui.Add("inside hidden", &hidden, {0, 0}, {0, 0}, {10, 10}, {0.4f, 0, 0, 1});
    hidden.SetActive(false);
    ui.Add("second", &panel, {1, 1}, {-50, -50}, {100, 100}, {0.5f, 0, 0, 1});
    ui.Add("on top", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10}, {0.6f, 0, 0, 1});
    ui.Add("clear", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 1, 1, 0});

    auto list = ui.Build();
    std::vector<float> order;
    for (const auto& c : list) order.push_back(c.color.r);
    // 0.3 is inactive, 0.4 sits inside it and the clear box has no alpha, so all three are
    // missing. 0.6 comes after the panel's children because it is a later sibling of the panel
    // itself.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.5f, 0.6f}));
    // The panel spans 600 pixels about (540, 960), so its bottom left corner is (240, 660). The
    // child's centre lies 50 in from there and its half size is 50, which puts it exactly in that
    // corner.
    ExpectRect(list[1].pixels, {240, 660, 100, 100});  // laid out inside the panel
}

TEST(UiDrawList, ButtonsThatCannotBePressedAreGreyed) {
    UiWorld ui(1080, 1920);
    const Color orange{0.96f, 0.58f, 0.16f, 1};
    GameObject& on = ui.Add("on", nullptr, {0.5f, 0.5f}, {0, 200}, {300, 100}, orange);
    on.AddComponent<Button>();
    GameObject& off = ui.Add("off", nullptr, {0.5f, 0.5f}, {0, -200}, {300, 100}, orange);
    auto caption = ui.world.CreateObject("Text", &off);
    caption->AddComponent<RectTransform>()->Stretch();
    auto text = caption->AddComponent<Label>();
    text->text = "GO";
    auto button = off.AddComponent<Button>();
    // The button tints the graphic named here, not whatever lies beneath it, so the caption has to
    // keep its own colour.
    button->targetGraphic = Ref<Graphic>(off.GetComponentShared<Image>());
    button->interactable = false;

    auto list = ui.Build();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].color, orange);
    const Color grey = list[1].color;
    EXPECT_LT(grey.r + grey.g + grey.b, orange.r + orange.g + orange.b) << "darker";
    // Red minus blue stands in for saturation: 0.8 for the orange, less once it is greyed. Only
    // the direction of the change is tested, leaving the exact tint free.
    EXPECT_LT(grey.r - grey.b, orange.r - orange.b) << "less saturated";
    EXPECT_EQ(list[2].color, text->color) << "only the target graphic is tinted";
}

// A held button is drawn darker and a little smaller about its centre, its
// caption with it; a released one is drawn as it is.
TEST(UiDrawList, AHeldButtonIsDarkerAndSmaller) {
    UiWorld ui(1080, 1920);
    const Color green{0.27f, 0.72f, 0.36f, 1};
    GameObject& held = ui.Add("held", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 100}, green);
    auto caption = ui.world.CreateObject("Text", &held);
    caption->AddComponent<RectTransform>()->Stretch();
    caption->AddComponent<Label>()->text = "GO";
    auto button = held.AddComponent<Button>();

    // Built from the same objects before the press, so the differences below come from the pressed
    // state alone.
    auto released = ui.Build();
    ASSERT_EQ(released.size(), 2u);
    ExpectRect(released[0].pixels, {390, 910, 300, 100});
    EXPECT_EQ(released[0].color, green);

    button->SetPressed(true);
    auto pressed = ui.Build();
    ASSERT_EQ(pressed.size(), 2u);
    const float w = 300 * UiDrawList::PRESSED_SCALE, h = 100 * UiDrawList::PRESSED_SCALE;
    // The centre stays at (540, 960) while the size shrinks, so each edge moves inward by the same
    // share of its distance.
    ExpectRect(pressed[0].pixels, {540 - w / 2, 960 - h / 2, w, h});
    // The caption is stretched over the button and must shrink with it, or the text would stand
    // still while the button moves.
    ExpectRect(pressed[1].pixels, pressed[0].pixels);
    EXPECT_LT(pressed[0].color.g, green.g);
    EXPECT_EQ(pressed[0].color.a, green.a);
}

TEST(UiDrawList, ImagesCarryTheirFillCornersAndSprite) {
    UiWorld ui(540, 960);
    GameObject& bar = ui.Add("bar", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* image = bar.GetComponent<Image>();
    image->filled = true;
    image->fillMethod = FILL_METHOD::RADIAL_360;
    image->fillAmount = 0.25f;
    // At half scale the bar is 200 by 20 pixels and this radius would be 50, more than the shape
    // can hold, so it is cut to 10.
    image->cornerRadius = 100;  // more than half the height
    image->sprite = "coin";
    // Otherwise an ordinary visible image; only the fill amount of 0, set on the next line, keeps
    // it out of the list.
    ui.Add("empty fill", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40}).GetComponent<Image>()->filled = true;
    ui.world.FindObjectByName("empty fill")->GetComponent<Image>()->fillAmount = 0;

    auto list = ui.Build();
    ASSERT_EQ(list.size(), 1u) << "an image filled to nothing draws nothing";
    EXPECT_TRUE(list[0].filled);
    EXPECT_EQ(list[0].fillMethod, FILL_METHOD::RADIAL_360);
    EXPECT_FLOAT_EQ(list[0].fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(list[0].cornerRadius, 10) << "clamped to half of 20 pixels";
    EXPECT_EQ(list[0].sprite, "coin");
}

}  // namespace
