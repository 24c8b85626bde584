/*
 * Turns styled runs into positioned lines of text and inline icons. Tokenize cuts the runs into
 * measured tokens, BreakLines groups those by the box width, and BuildLine joins neighbouring text
 * again into pieces with x offsets; Layout chains the three and keeps nothing between calls. Fit
 * repeats Layout at several whole pixel sizes until it has the largest that suits the box. Widths
 * come only from the caller's measuring callback.
 */
#include "frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// BREAK and ICON tokens carry no text; `sprite` stays -1 for everything but ICON. Widths start at
// 0 and are filled in by Tokenize.
struct Token {
    enum class KIND { WORD, SPACE, BREAK, ICON };
    KIND kind;
    std::string text;
    int sprite = -1;
    float width = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

void SplitText(const std::string& text, std::vector<Token>& out) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Dropping the carriage return makes "\r\n" a single break. A lone one splits a word into
        // two tokens, but they still wrap as one chunk.
        if (c == '\r') {
            i++;
        } else if (c == '\n') {
            out.push_back({Token::KIND::BREAK, "", -1, 0});
            i++;
        } else {
            // Takes the longest stretch of the same class: "go  now\n" gives WORD "go", SPACE of
            // two, WORD "now", BREAK.
            bool space = IsSpace(c);
            size_t end = i;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r' && IsSpace(text[end]) == space) end++;
            std::string part = text.substr(i, end - i);
            if (space) part.assign(part.size(), ' ');  // a tab reads as a space
            out.push_back({space ? Token::KIND::SPACE : Token::KIND::WORD, std::move(part), -1, 0});
            i = end;
        }
    }
}

std::vector<Token> Tokenize(const std::vector<engine::Label::Run>& runs, float pixelSize, const MeasureText& measure) {
    std::vector<Token> tokens;
    for (const auto& run : runs) {
        if (run.sprite >= 0)
            tokens.push_back({Token::KIND::ICON, "", run.sprite, 0});
        else
            SplitText(run.text, tokens);
    }
    // The clamp turns a negative or NaN measurement into 0, so the running widths in BreakLines
    // never shrink.
    for (Token& t : tokens) {
        if (t.kind == Token::KIND::ICON)
            t.width = pixelSize * TextLayout::ICON_ADVANCE;
        else if (!t.text.empty())
            t.width = std::max(0.0f, measure(t.text));
    }
    return tokens;
}

bool Breakable(const Token& t) { return t.kind == Token::KIND::SPACE || t.kind == Token::KIND::BREAK; }

// Width of the unbreakable chunk (words and icons with no space between) starting at `at`.
float ChunkWidth(const std::vector<Token>& tokens, size_t at) {
    float width = 0;
    for (size_t i = at; i < tokens.size() && !Breakable(tokens[i]); i++) width += tokens[i].width;
    return width;
}

// Groups the tokens into lines, wrapping before a chunk that would overflow the box.
std::vector<std::vector<Token>> BreakLines(const std::vector<Token>& tokens, float boxWidth) {
    std::vector<std::vector<Token>> lines(1);
    float width = 0;
    bool hasContent = false;
    for (size_t i = 0; i < tokens.size(); i++) {
        const Token& t = tokens[i];
        if (t.kind == Token::KIND::BREAK) {
            lines.emplace_back();
            width = 0;
            hasContent = false;
            continue;
        }
        // Only the first token of a chunk may wrap. A word made of several runs, or an icon
        // touching a word, therefore stays on one line.
        bool chunkStart = t.kind != Token::KIND::SPACE && (i == 0 || Breakable(tokens[i - 1]));
        // With a box of 100, a line holding 60 of text and a space of 10 has no room for a chunk
        // of 40, as 110 > 100. `hasContent` keeps a chunk wider than the box from leaving an empty
        // line before it; it simply overflows.
        if (chunkStart && hasContent && boxWidth > 0 && width + ChunkWidth(tokens, i) > boxWidth) {
            // The spaces before the chunk end the old line and are dropped with the break.
            while (!lines.back().empty() && lines.back().back().kind == Token::KIND::SPACE) lines.back().pop_back();
            lines.emplace_back();
            width = 0;
            hasContent = false;
        }
        lines.back().push_back(t);
        width += t.width;
        hasContent = hasContent || t.kind != Token::KIND::SPACE;
    }
    // There is at least one line even without tokens, and a trailing "\n" leaves an empty last
    // line that still counts towards the height.
    return lines;
}

TextLine BuildLine(const std::vector<Token>& tokens, const TextStyle& style, const MeasureText& measure) {
    TextLine line;
    std::string pending;
    // Measures the joined text again, since its width may differ from the sum of its tokens. The
    // clear after the move puts `pending` back into a known state for the next piece.
    auto flushText = [&] {
        if (pending.empty()) return;
        float w = std::max(0.0f, measure(pending));
        line.pieces.push_back({std::move(pending), -1, line.width, w});
        line.width += w;
        pending.clear();
    };
    for (const Token& t : tokens) {
        if (t.kind != Token::KIND::ICON) {
            pending += t.text;
            continue;
        }
        flushText();
        line.pieces.push_back({"", t.sprite, line.width, t.width});
        line.width += t.width;
    }
    flushText();
    // The shift needs the finished width, so pieces are first placed from 0 and moved together
    // here.
    float shift = TextLayout::AlignOffset(style.alignment, style.boxWidth, line.width);
    for (TextPiece& p : line.pieces) p.x += shift;
    return line;
}

}  // namespace

float TextLayout::AlignOffset(engine::TEXT_ALIGN alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
        case engine::TEXT_ALIGN::LEFT: return 0;
        case engine::TEXT_ALIGN::CENTER: return (boxWidth - lineWidth) * 0.5f;
        case engine::TEXT_ALIGN::RIGHT: return boxWidth - lineWidth;
    }
    return 0;
}

FittedText TextLayout::Fit(const std::vector<engine::Label::Run>& runs, const TextStyle& style, float boxHeight,
                           const MeasureSized& measure) {
    auto at = [&](int size) {
        TextStyle sized = style;
        sized.pixelSize = static_cast<float>(size);
        return FittedText{Layout(runs, sized, [&](const std::string& text) { return measure(text, size); }), size};
    };
    auto fits = [&](const FittedText& f) {
        bool width = style.boxWidth <= 0 || std::all_of(f.block.lines.begin(), f.block.lines.end(),
                                                        [&](const TextLine& l) { return l.width <= style.boxWidth; });
        // One line may stand taller than a tight box; more lines must fit in it.
        bool height = boxHeight <= 0 || f.block.lines.size() <= 1 || f.block.Height() <= boxHeight;
        return width && height;
    };
    // Sizes are whole from here on, 15.6 becoming 16. A size that is not finite becomes 0, for
    // which Layout returns no lines.
    const int full = std::isfinite(style.pixelSize) ? static_cast<int>(std::lround(style.pixelSize)) : 0;
    FittedText best = at(full);
    if (full <= 1 || fits(best)) return best;
    // Smaller text never needs more room, so the largest size that fits is found by halving.
    int lo = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full) * MIN_FIT_SHARE)));
    // For a full size of 24 the search runs from 17 (16.8 rounded up) to 23, as 24 has already
    // failed.
    int hi = full - 1;
    best = at(lo);
    while (lo < hi) {
        // Rounding up is what ends the loop: with lo 20 and hi 21, rounding down would try 20
        // again and again.
        int mid = (lo + hi + 1) / 2;
        FittedText tried = at(mid);
        if (fits(tried)) {
            lo = mid;
            // `best` always holds the layout made at `lo`, so nothing has to be laid out again at
            // the end.
            best = std::move(tried);
        } else {
            hi = mid - 1;
        }
    }
    return best;  // the largest that fits, else the smallest allowed
}

TextBlock TextLayout::Layout(const std::vector<engine::Label::Run>& runs, const TextStyle& style,
                             const MeasureText& measure) {
    TextBlock block;
    float size = std::isfinite(style.pixelSize) && style.pixelSize > 0 ? style.pixelSize : 0;
    block.lineHeight = size * LINE_SPACING;
    if (size <= 0 || runs.empty()) return block;
    // A negative or non-finite width counts as 0, meaning no wrapping. Alignment gets the same
    // cleaned width through `fitted`.
    float box = std::isfinite(style.boxWidth) ? std::max(0.0f, style.boxWidth) : 0;
    TextStyle fitted = style;
    fitted.boxWidth = box;
    for (const auto& tokens : BreakLines(Tokenize(runs, size, measure), box))
        block.lines.push_back(BuildLine(tokens, fitted, measure));
    return block;
}

}  // namespace frontend
