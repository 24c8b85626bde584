#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/IconLibrary.h"
#include "frontend/TextLayout.h"

using namespace engine;
using frontend::TextBlock;
using frontend::TextLayout;
using frontend::TextStyle;

namespace {

constexpr float CHAR = 10;  // every character of the fake font is ten pixels wide
constexpr float EM = 20;
constexpr float ICON = EM * TextLayout::ICON_ADVANCE;

float Measure(const std::string& text) { return CHAR * static_cast<float>(text.size()); }

TextBlock Lay(const std::string& text, TEXT_ALIGN align, float box) {
    return TextLayout::Layout(Label::ParseRuns(text), TextStyle{EM, align, box}, Measure);
}

// What a line shows: text pieces as they are, icons as [N].
std::string Shown(const frontend::TextLine& line) {
    std::string out;
    for (const auto& p : line.pieces) out += p.sprite >= 0 ? "[" + std::to_string(p.sprite) + "]" : p.text;
    return out;
}

TEST(TextLayout, IconsTakeTheirRoomInTheLine) {
    TextBlock block = Lay("<sprite=19> 250", TEXT_ALIGN::LEFT, 0);
    ASSERT_EQ(block.lines.size(), 1u);
    const auto& line = block.lines[0];
    ASSERT_EQ(line.pieces.size(), 2u);
    EXPECT_EQ(line.pieces[0].sprite, 19);
    EXPECT_FLOAT_EQ(line.pieces[0].width, ICON);
    EXPECT_EQ(line.pieces[1].text, " 250");
    EXPECT_FLOAT_EQ(line.pieces[1].x, ICON);
    EXPECT_FLOAT_EQ(line.width, ICON + 4 * CHAR);
    EXPECT_FLOAT_EQ(block.lineHeight, EM * TextLayout::LINE_SPACING);
}

struct AlignCase {
    TEXT_ALIGN align;
    float firstX;
};

TEST(TextLayout, AlignmentShiftsEachLineInItsBox) {
    // "ab<coin>" is 20 + 22 = 42 pixels wide in a 100-pixel box.
    const float width = 2 * CHAR + ICON;
    for (AlignCase c : {AlignCase{TEXT_ALIGN::LEFT, 0}, AlignCase{TEXT_ALIGN::CENTER, (100 - width) / 2},
                        AlignCase{TEXT_ALIGN::RIGHT, 100 - width}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextBlock block = Lay("ab<sprite=19>", c.align, 100);
        ASSERT_EQ(block.lines.size(), 1u);
        EXPECT_FLOAT_EQ(block.lines[0].pieces[0].x, c.firstX);
        EXPECT_FLOAT_EQ(block.lines[0].pieces[1].x, c.firstX + 2 * CHAR);
    }
    // A box of no width centres on its point: 3D labels hang on their object.
    EXPECT_FLOAT_EQ(Lay("abcd", TEXT_ALIGN::CENTER, 0).lines[0].pieces[0].x, -20);
}

TEST(TextLayout, LongLinesWrapAtSpacesAndBreaksAreKept) {
    TextBlock wrapped = Lay("one two three", TEXT_ALIGN::LEFT, 75);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(Shown(wrapped.lines[0]), "one two");
    EXPECT_EQ(Shown(wrapped.lines[1]), "three") << "the space at the break is dropped";
    EXPECT_FLOAT_EQ(wrapped.Height(), 2 * wrapped.lineHeight);

    TextBlock broken = Lay("WAVE\n12", TEXT_ALIGN::CENTER, 200);
    ASSERT_EQ(broken.lines.size(), 2u);
    EXPECT_EQ(Shown(broken.lines[1]), "12");
    EXPECT_FLOAT_EQ(broken.lines[1].pieces[0].x, (200 - 2 * CHAR) / 2);

    // An icon and the number glued to it move together; a word longer than the box stays whole.
    TextBlock glued = Lay("Cost <sprite=19>200", TEXT_ALIGN::LEFT, 60);
    ASSERT_EQ(glued.lines.size(), 2u);
    EXPECT_EQ(Shown(glued.lines[1]), "[19]200");
    EXPECT_EQ(Lay("unbreakable", TEXT_ALIGN::LEFT, 30).lines.size(), 1u);
}

TEST(TextLayout, NothingToLayOutGivesNoLines) {
    EXPECT_TRUE(Lay("", TEXT_ALIGN::CENTER, 100).lines.empty());
    EXPECT_TRUE(TextLayout::Layout(Label::ParseRuns("x"), TextStyle{0, TEXT_ALIGN::LEFT, 10}, Measure).lines.empty());
}

// Scales with the size: each character is half an em wide.
float MeasureSized(const std::string& text, int size) {
    return 0.5f * static_cast<float>(size * static_cast<int>(text.size()));
}

TEST(TextLayout, TextShrinksALittleToStayInsideItsBox) {
    const auto runs = Label::ParseRuns("OUTPOST 16");  // 10 characters: 5 ems
    // Fits as it is: nothing changes.
    auto roomy = TextLayout::Fit(runs, TextStyle{100, TEXT_ALIGN::CENTER, 600}, 150, MeasureSized);
    EXPECT_EQ(roomy.pixelSize, 100);
    // 540 wide at 120 would wrap into two lines the box cannot hold: one line at a smaller size instead.
    auto tight = TextLayout::Fit(runs, TextStyle{120, TEXT_ALIGN::CENTER, 500}, 150, MeasureSized);
    ASSERT_EQ(tight.block.lines.size(), 1u);
    EXPECT_LE(tight.block.lines[0].width, 500);
    EXPECT_LT(tight.pixelSize, 120);
    EXPECT_GE(tight.pixelSize, 100);
    // Never below the floor, even when that still overflows.
    auto hopeless = TextLayout::Fit(runs, TextStyle{100, TEXT_ALIGN::CENTER, 100}, 50, MeasureSized);
    EXPECT_EQ(hopeless.pixelSize, static_cast<int>(std::ceil(100 * TextLayout::MIN_FIT_SHARE)));
    // A box that sets no limits keeps the size: the 3D labels.
    EXPECT_EQ(TextLayout::Fit(runs, TextStyle{40, TEXT_ALIGN::CENTER, 0}, 0, MeasureSized).pixelSize, 40);
}

// Inline tag 19 is the coin; a sprite name the library does not know draws as its plain rectangle.
TEST(IconLibrary, SpriteNamesFindTheirIcons) {
    auto coin = frontend::IconLibrary::ForInline(frontend::IconLibrary::COIN_INDEX);
    EXPECT_EQ(coin.shapes.size(), frontend::IconLibrary::Coin().shapes.size());
    ASSERT_TRUE(frontend::IconLibrary::ForSprite("Icons/Coin").has_value());
    EXPECT_FALSE(frontend::IconLibrary::ForSprite("Icons/Nothing").has_value());
    EXPECT_FALSE(frontend::IconLibrary::ForSprite("").has_value());
    auto bronze = frontend::IconLibrary::ForSprite("star_bronze");
    auto diamond = frontend::IconLibrary::ForSprite("star_diamond");
    ASSERT_TRUE(bronze && diamond);
    EXPECT_FALSE(bronze->shapes[1].color == diamond->shapes[1].color) << "tiers differ in colour";
}

// The menu's buttons and the stage bar's areas each find their own picture.
TEST(IconLibrary, MenuButtonsAndStageAreasHaveTheirIcons) {
    using frontend::IconLibrary;
    struct Case {
        const char* sprite;
        frontend::Icon expected;
    };
    for (const Case& c : {Case{"Icons/Base", IconLibrary::House()}, Case{"Icons/Upgrade", IconLibrary::Upgrade()},
                          Case{"Icons/Horde", IconLibrary::Skull()}, Case{"Icons/Troops", IconLibrary::Helmet()},
                          Case{"Icons/Pause", IconLibrary::Pause()}, Case{"Icons/Settings", IconLibrary::Gear()},
                          Case{"Icons/Shop", IconLibrary::Bag()}, Case{"Areas/Stage3", IconLibrary::Area(3)}}) {
        SCOPED_TRACE(c.sprite);
        auto icon = IconLibrary::ForSprite(c.sprite);
        ASSERT_TRUE(icon.has_value());
        ASSERT_EQ(icon->shapes.size(), c.expected.shapes.size());
        EXPECT_TRUE(icon->shapes[1].color == c.expected.shapes[1].color);
    }
    // Each stage shows its own ground; a stage number out of range draws the nearest.
    EXPECT_FALSE(IconLibrary::Area(1).shapes[1].color == IconLibrary::Area(2).shapes[1].color);
    EXPECT_TRUE(IconLibrary::Area(9).shapes[1].color == IconLibrary::Area(4).shapes[1].color);
}

}  // namespace
