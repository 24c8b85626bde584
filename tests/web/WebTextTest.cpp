// The web's text (stb_truetype) must measure as the desktop's (SDL2_ttf) does,
// so a label wraps and shrinks the same in the browser: the same layout rules
// (TextLayout, whose own tests run here too) get the same widths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"
#include "frontend/TextCache.h"
#include "frontend/TextLayout.h"

namespace {

struct Width {
    const char* text;
    int pixels;
    bool bold;
    float desktop;  // TextCache::Measure of the desktop build, DejaVu from fonts-dejavu-core
};

// Measured with the desktop's SDL2_ttf over the same font files.
const Width DESKTOP[] = {
    {"Hello", 20, false, 51},         {"Hello", 96, true, 277},      {"RECRUIT", 48, false, 209},
    {"RECRUIT", 96, true, 463},       {"WAVE 1/15", 20, false, 113}, {"WAVE 1/15", 48, true, 294},
    {"$600", 96, false, 244},         {"Settings", 48, true, 227},   {"AVAVA Toy", 20, false, 112},
    {"AVAVA Toy", 96, true, 597},     {"4.2K", 48, false, 110},      {"Reach Wave 5", 20, true, 160},
    {"Reach Wave 5", 96, false, 692},
};

TEST(WebText, MeasuresAsTheDesktopDoes) {
    frontend::TextCache cache;
    ASSERT_TRUE(cache.Available());
    for (const Width& w : DESKTOP) {
        SCOPED_TRACE(std::string(w.text) + " at " + std::to_string(w.pixels) + (w.bold ? " bold" : ""));
        // Within a pixel and a half percent: hinting rounds each advance a little differently.
        EXPECT_NEAR(cache.Measure(w.text, w.pixels, w.bold), w.desktop, 1 + 0.015f * w.desktop);
    }
}

TEST(WebText, LabelsWrapAndFitAsOnTheDesktop) {
    frontend::TextCache cache;
    auto measure = [&](const std::string& text, int pixels) { return cache.Measure(text, pixels, false); };
    frontend::TextStyle style{48, engine::TEXT_ALIGN::CENTER, 300};
    frontend::FittedText fitted =
        frontend::TextLayout::Fit(engine::Label::ParseRuns("Reach Wave 5 to unlock"), style, 0, measure);
    ASSERT_EQ(fitted.block.lines.size(), 2u);  // "Reach Wave 5" (343 px at 48) does not fit 300 whole
    for (const auto& line : fitted.block.lines) EXPECT_LE(line.width, 300.5f);
}

TEST(WebText, BrokenTextMeasuresWithoutCrashing) {
    frontend::TextCache cache;
    const std::string broken[] = {"\xff\xfe", "abc\xe2\x82", "\xc3", std::string(4000, 'W')};
    for (const std::string& text : broken) EXPECT_GE(cache.Measure(text, 32, false), 0.0f);
    EXPECT_EQ(cache.Measure("", 32, false), 0.0f);
}

}  // namespace
