/*
 * Registers the reflected properties of graphics, images and labels, and splits label text into
 * plain runs and icons. ParseRuns scans the text once and asks ReadSpriteTag at each '<' whether a
 * whole tag starts there. Text that fails the check stays in the plain run, so malformed tags are
 * drawn as typed.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <string_view>

#include "engine/reflect/Reflector.h"

namespace engine {
namespace {

constexpr std::string_view SPRITE_TAG = "<sprite=";
constexpr size_t MAX_SPRITE_DIGITS = 6;  // keeps the index far from int overflow

float ClampUnit(float v) { return std::isnan(v) ? 0.0f : Clamp01(v); }

// Length of a well-formed tag at `at` and its icon index, or 0 when it is plain text.
size_t ReadSpriteTag(const std::string& text, size_t at, int& sprite) {
    // Near the end of the text, compare uses only the characters left, so a cut-off tag is unequal
    // rather than out of range.
    if (text.compare(at, SPRITE_TAG.size(), SPRITE_TAG) != 0) return 0;
    size_t digits = at + SPRITE_TAG.size();
    size_t end = digits;
    int value = 0;
    while (end < text.size() && end - digits < MAX_SPRITE_DIGITS && text[end] >= '0' && text[end] <= '9')
        value = value * 10 + (text[end++] - '0');
    // A seventh digit also ends up here: the loop stops after six, finds no '>' and the tag is
    // rejected.
    if (end == digits || end >= text.size() || text[end] != '>') return 0;
    sprite = value;
    // For "<sprite=19>" this is 8 + 2 + 1 = 11 characters.
    return end + 1 - at;
}

}  // namespace

void Graphic::ReflectGraphic(Reflector& r) {
    // Clamping happens only on this reflected path; SetAlpha itself stores what it is given.
    r.Property<float>(
        "alpha", [this] { return Alpha(); }, [this](float a) { SetAlpha(ClampUnit(a)); });
    r.Field("raycastTarget", raycastTarget);
    r.Property<bool>(
        "enabled", [this] { return Enabled(); }, [this](bool v) { SetEnabled(v); });
}

void Image::Reflect(Reflector& r) {
    ReflectGraphic(r);
    r.Field("sprite", sprite);
    r.Field("filled", filled);
    r.Field("fillMethod", fillMethod);
    r.Property<float>(
        "fillAmount", [this] { return fillAmount; }, [this](float v) { fillAmount = ClampUnit(v); });
    r.Field("cornerRadius", cornerRadius);
}

void Label::Reflect(Reflector& r) {
    ReflectGraphic(r);
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("bold", bold);
}

std::vector<Label::Run> Label::ParseRuns(const std::string& text) {
    std::vector<Run> runs;
    std::string plain;
    for (size_t i = 0; i < text.size();) {
        int sprite = -1;
        if (size_t length = text[i] == '<' ? ReadSpriteTag(text, i, sprite) : 0) {
            if (!plain.empty()) runs.push_back({std::move(plain), -1});
            // A moved-from string has unspecified content, so it is cleared before the next run
            // collects in it.
            plain.clear();
            runs.push_back({"", sprite});
            i += length;
        } else {
            plain += text[i++];
        }
    }
    // Flushes the text after the last tag: "Win <sprite=19>!" gives "Win ", icon 19 and "!".
    if (!plain.empty()) runs.push_back({std::move(plain), -1});
    return runs;
}

}  // namespace engine
