#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace frontend {

// A stretch of one line: plain text, or an inline icon when `sprite` >= 0.
// x and width are pixels from the left of the text box.
struct TextPiece {
    std::string text;
    int sprite = -1;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
};

// Lines from the top down, each lineHeight tall.
struct TextBlock {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float Height() const { return lineHeight * static_cast<float>(lines.size()); }
};

struct TextStyle {
    float pixelSize = 16;  // the em size in pixels
    engine::TEXT_ALIGN alignment = engine::TEXT_ALIGN::CENTER;
    float boxWidth = 0;  // lines wrap at spaces beyond it; 0 never wraps
};

// Width in pixels of `text` at the style's size and weight.
using MeasureText = std::function<float(const std::string& text)>;
// Width in pixels of `text` at `pixelSize`.
using MeasureSized = std::function<float(const std::string& text, int pixelSize)>;

// A layout and the whole pixel size it was made at.
struct FittedText {
    TextBlock block;
    int pixelSize = 0;
};

// Lays out a label's runs (Label::ParseRuns) into lines: "\n" breaks a line, a
// line wider than the box wraps at its last space, and each line is shifted
// for the alignment. Inline icons are square, one em plus a little room.
class TextLayout {
public:
    static constexpr float LINE_SPACING = 1.2f;  // line height in ems
    static constexpr float ICON_ADVANCE = 1.1f;  // room an inline icon takes, in ems
    static constexpr float ICON_SIZE = 1.0f;     // drawn size of an inline icon, in ems

    static constexpr float MIN_FIT_SHARE = 0.7f;  // text shrinks to fit its box down to this share of its size

    static TextBlock Layout(const std::vector<engine::Label::Run>& runs, const TextStyle& style,
                            const MeasureText& measure);
    // Lays out at the style's size, or a little smaller when the text would
    // overflow its box: a line wider than the box, or more lines than its
    // height holds. A box side of 0 sets no limit that way.
    static FittedText Fit(const std::vector<engine::Label::Run>& runs, const TextStyle& style, float boxHeight,
                          const MeasureSized& measure);
    // Pixels from the box's left edge to a line of `lineWidth` for the alignment.
    static float AlignOffset(engine::TEXT_ALIGN alignment, float boxWidth, float lineWidth);
};

}  // namespace frontend
