/*
 * Checks the layout arithmetic of RectTransform and Canvas with worked numbers. No frame is
 * stepped and no UI system is added: a test sets anchors, pivots, screen size or insets and asks
 * for the result straight away, so it must follow the current fields. Rects are in canvas units
 * with the origin at the bottom left, and their x and y give the lower-left corner. Unless a test
 * changes the screen, the canvas is 1080x1920, which is also the reference size for scaling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Compares within 0.001, since fractions such as 0.1 have no exact float value.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class UILayoutTest : public ::testing::Test {
protected:
    UILayoutTest() {
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>()->Stretch();
    }
    // Returns a plain reference and drops the shared pointer, so callers rely on the object
    // staying alive in the world.
    RectTransform& AddRect(const std::string& name, GameObject* parent) {
        return *world.CreateObject(name, parent)->AddComponent<RectTransform>();
    }
    Canvas& TheCanvas() { return *canvasObject->GetComponent<Canvas>(); }

    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    std::shared_ptr<GameObject> canvasObject = world.CreateObject("Canvas");
};

struct LayoutCase {
    std::string name;
    // Width and height are the anchor span plus sizeDelta. The pivot point lies at the pivot's
    // fraction of the anchor span, moved by anchoredPosition. The rows below list their values in
    // this order.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST_F(UILayoutTest, AnchorsPivotAndOffsetsGiveTheCanvasRect) {
    // In "stretch inset" the width is 1080 - 60 = 1020 and the pivot x is 540 - 10 = 530, so the
    // left edge is 530 - 510 = 20. In "upper half" the anchors span 540x960 around (540, 1440); 20
    // less each way gives 520x940 from (280, 970).
    const std::vector<LayoutCase> cases = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-60, -80}, {20, 30, 1020, 1840}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {870, 1800, 200, 100}},
        {"centered", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}, {390, 860, 300, 200}},
        {"centered, pivot top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {50, -50}, {100, 100}, {590, 810, 100, 100}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}},
        {"upper half, pivot centre", {0.25f, 0.5f}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {280, 970, 520, 940}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = AddRect(c.name, canvasObject.get());
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.CanvasRect(), c.expected);
    }
}

TEST_F(UILayoutTest, NestedRectsFollowTheNearestParentRect) {
    RectTransform& panel = AddRect("panel", canvasObject.get());
    panel.Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& inner = AddRect("inner", &panel.Owner());
    inner.Stretch();
    // Moves each edge 10 units inwards, so the panel's 400x400 at (340, 760) leaves 380x380 at
    // (350, 770).
    inner.SetOffsets({10, 10}, {-10, -10});
    // A plain object in between is skipped: the corner is laid out in `inner`.
    auto plain = world.CreateObject("plain", &inner.Owner());
    RectTransform& corner = AddRect("corner", plain.get());
    // Anchor and pivot are the bottom-right corner. The right edge of `inner` is 350 + 380 = 730,
    // so a width of 50 puts x at 680.
    corner.Place({1, 0}, {0, 0}, {50, 50}, {1, 0});

    ExpectRect(panel.CanvasRect(), {340, 760, 400, 400});
    ExpectRect(inner.CanvasRect(), {350, 770, 380, 380});
    ExpectRect(corner.CanvasRect(), {680, 770, 50, 50});

    panel.anchoredPosition = {100, -200};  // children move with their parent
    ExpectRect(corner.CanvasRect(), {780, 570, 50, 50});
}

TEST_F(UILayoutTest, OffsetsRoundTripWhateverThePivot) {
    for (Vec2 pivot : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 1}, Vec2{0.2f, 0.9f}}) {
        SCOPED_TRACE(std::to_string(pivot.x) + "," + std::to_string(pivot.y));
        RectTransform& rect = AddRect("r", canvasObject.get());
        rect.anchorMin = {0.1f, 0.2f};
        rect.anchorMax = {0.6f, 0.7f};
        rect.pivot = pivot;
        // The first offset is measured from the lower-left anchor point, the second from the
        // upper-right one. The width is 540 - 15 - 35 = 490 and the height 960 + 25 + 45 = 1030,
        // with each of the pivots.
        rect.SetOffsets({15, -25}, {-35, 45});
        EXPECT_NEAR(rect.OffsetMin().x, 15, 1e-3f);
        EXPECT_NEAR(rect.OffsetMin().y, -25, 1e-3f);
        EXPECT_NEAR(rect.OffsetMax().x, -35, 1e-3f);
        EXPECT_NEAR(rect.OffsetMax().y, 45, 1e-3f);
        // Offsets pin the corners to the anchors, so the pivot does not move the rect.
        ExpectRect(rect.CanvasRect(), {108 + 15, 384 - 25, 540 - 50, 960 + 70});
    }
}

TEST_F(UILayoutTest, PlaceSetsBothAnchorsToOnePoint) {
    RectTransform& rect = AddRect("r", canvasObject.get());
    // The top-left corner lies at (30, 1920 - 40) = (30, 1880), so with a height of 80 the rect
    // starts at y 1800.
    rect.Place({0, 1}, {30, -40}, {200, 80}, {0, 1});
    EXPECT_EQ(rect.anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(rect.anchorMax, (Vec2{0, 1}));
    ExpectRect(rect.CanvasRect(), {30, 1800, 200, 80});
}

struct ScreenCase {
    int width, height;
    float scale;
    Vec2 size;
};

TEST_F(UILayoutTest, CanvasScalesToFitTheScreen) {
    // The scale is the smaller of width / 1080 and height / 1920, so the reference area fits on
    // the screen. For 1920x1080 that is 0.5625 from the height, and the canvas becomes 1920 /
    // 0.5625, about 3413 units, wide.
    const std::vector<ScreenCase> cases = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {720, 1280, 2.0f / 3.0f, {1080, 1920}},
        {1920, 1080, 0.5625f, {1920 / 0.5625f, 1920}},
        {1080, 2400, 1.0f, {1080, 2400}},  // a taller phone shows more canvas, never less
    };
    RectTransform& topRight = AddRect("topRight", canvasObject.get());
    topRight.Place({1, 1}, {0, 0}, {100, 100}, {1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.GetScreen() = Screen{c.width, c.height};
        Canvas& canvas = TheCanvas();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2f);
        ExpectRect(canvasObject->GetComponent<RectTransform>()->CanvasRect(), {0, 0, c.size.x, c.size.y});
        // A corner-anchored element stays in the screen's corner at any aspect.
        Vec2 corner = canvas.CanvasToScreen(topRight.CanvasRect().Max());
        EXPECT_NEAR(corner.x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.height), 1e-2f);
        // Converting there and back must give the same point, or touches would miss what is drawn
        // under them.
        Vec2 back = canvas.ScreenToCanvas(canvas.CanvasToScreen({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
        ExpectRect(canvas.SafeArea(), {0, 0, c.size.x, c.size.y});
    }
}

// A phone's notch and gesture bar come as screen pixels; the safe area keeps clear of them in canvas units.
TEST_F(UILayoutTest, SafeAreaLeavesOutTheScreenInsets) {
    struct InsetCase {
        const char* name;
        SafeInsets insets;
        Rect expected;
    };
    // The insets are given as left, right, top, bottom. "Notch and bar" turns 17 pixels at the
    // bottom into y 34 and takes 44 * 2 = 88 off the top. In "absurd" the left and top stop at
    // half the screen, 540 and 960 units, and the -5 counts as 0.
    const std::vector<InsetCase> cases = {
        {"none", {}, {0, 0, 1080, 1920}},
        {"notch and bar", {0, 0, 44, 17}, {0, 34, 1080, 1920 - 34 - 88}},
        {"landscape sides", {30, 20, 0, 0}, {60, 0, 1080 - 60 - 40, 1920}},
        {"absurd", {1e6f, -5, 1e6f, 0}, {540, 0, 540, 960}},  // half the screen at most, none below zero
    };
    world.GetScreen() = Screen{540, 960};  // half the reference size: two canvas units a pixel
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.GetSafeInsets() = c.insets;
        ExpectRect(TheCanvas().SafeArea(), c.expected);
    }
}

TEST_F(UILayoutTest, EmptyScreenFallsBackToTheReferenceSize) {
    // A scale of 0 taken from an empty screen would make the canvas size a division by zero, so 1
    // is used with the reference size.
    world.GetScreen() = Screen{0, 0};
    EXPECT_EQ(TheCanvas().ScaleFactor(), 1.0f);
    EXPECT_EQ(TheCanvas().Size(), (Vec2{1080, 1920}));
}

}  // namespace
