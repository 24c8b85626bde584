/*
 * Turns a sprite name or an inline tag's number into an Icon, a back-to-front list of flat shapes.
 * ForSprite lowercases the name and tries substring tests in a fixed order; the first hit picks
 * the builder, and no hit gives no icon. The builders are plain recipes: they call the small
 * helpers below, which fill one IconShape each, and list the results in paint order, so outlines
 * and bodies come before faces, holes and highlights. Nothing is cached or shared between calls,
 * so a caller gets a fresh Icon by value.
 */
#include "frontend/IconLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace frontend {
namespace {

using engine::Color;
using engine::Vec2;
using KIND = IconShape::KIND;

constexpr float PI = 3.14159265358979f;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK{0.12f, 0.12f, 0.14f, 1};
constexpr Color GOLD_DARK{0.78f, 0.5f, 0.08f, 1};
constexpr Color GOLD{1.0f, 0.78f, 0.2f, 1};
constexpr Color GOLD_LIGHT{1.0f, 0.9f, 0.5f, 1};
constexpr Color STEEL{0.62f, 0.66f, 0.72f, 1};
constexpr Color STEEL_DARK{0.38f, 0.42f, 0.48f, 1};
constexpr Color HEART_RED{0.9f, 0.22f, 0.26f, 1};
constexpr Color OK_GREEN{0.3f, 0.8f, 0.4f, 1};
constexpr Color GEM_BLUE{0.45f, 0.8f, 1.0f, 1};

// Scales the colour channels and leaves alpha alone: keep 0.6 turns red 1.0 into 0.6, and a
// translucent colour stays as translucent.
Color Darker(Color c, float keep) { return {c.r * keep, c.g * keep, c.b * keep, c.a}; }

IconShape Ellipse(Vec2 centre, Vec2 half, Color color) {
    IconShape s;
    s.kind = KIND::ELLIPSE;
    s.centre = centre;
    s.halfSize = half;
    s.color = color;
    return s;
}

IconShape Box(Vec2 centre, Vec2 half, float radius, Color color) {
    IconShape s;
    s.kind = KIND::ROUND_RECT;
    s.centre = centre;
    s.halfSize = half;
    s.radius = radius;
    s.color = color;
    return s;
}

// The two radii travel in different fields: outer in halfSize, inner in radius, which for a box
// would be the corner rounding.
IconShape Ring(Vec2 centre, float outer, float inner, Color color) {
    IconShape s;
    s.kind = KIND::RING;
    s.centre = centre;
    s.halfSize = {outer, outer};
    s.radius = inner;
    s.color = color;
    return s;
}

// Because the points are drawn as a fan, the first one must see the whole outline. When it lies
// inside the shape rather than on its edge, the first outline point has to be repeated at the end,
// or the last wedge stays open.
IconShape Polygon(std::vector<Vec2> points, Color color) {
    IconShape s;
    s.kind = KIND::POLYGON;
    s.points = std::move(points);
    s.color = color;
    return s;
}

// A bar of `thickness` from a to b, as a four-point polygon.
IconShape Bar(Vec2 a, Vec2 b, float thickness, Color color) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // n is the bar's direction turned a quarter left, half a thickness long. From (0, 0) to (1, 0)
    // with thickness 0.2 it is (0, 0.1), so the corners lie 0.1 above and below the line. Equal
    // ends would divide by zero; they get a zero n and a bar without area.
    Vec2 n = len > 0 ? Vec2{-d.y / len, d.x / len} * (thickness * 0.5f) : Vec2{};
    return Polygon({a + n, b + n, b - n, a - n}, color);
}

// A five-pointed star fanned from its centre, first point up.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points{centre};
    // Ten steps of 36 degrees alternate outer tips (even i) and inner notches (odd i). The
    // eleventh point, i = 10, lands on the first tip again and closes the fan, giving twelve
    // points with the centre.
    for (int i = 0; i <= 10; i++) {
        float angle = PI * 0.5f + PI * static_cast<float>(i) / 5;
        float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for non-ASCII bytes where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Matches anywhere in the name, not just whole words, and is case-sensitive: the words must be
// lower case, as the name already is.
bool Has(const std::string& name, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

Color StarColor(const std::string& name) {
    if (Has(name, {"bronze"})) return {0.85f, 0.52f, 0.25f, 1};
    if (Has(name, {"silver"})) return {0.82f, 0.85f, 0.9f, 1};
    if (Has(name, {"platinum"})) return {0.7f, 0.95f, 0.92f, 1};
    if (Has(name, {"diamond"})) return {0.55f, 0.82f, 1.0f, 1};
    return GOLD;
}

}  // namespace

std::optional<Icon> IconLibrary::ForSprite(const std::string& spriteName) {
    const std::string name = Lower(spriteName);
    if (name.empty()) return std::nullopt;
    // Order decides names that carry several words. "star_gold" holds "gold" but must not become a
    // coin, so "star" is excluded here and caught by the next test.
    if (Has(name, {"coin", "money", "cash", "gold"}) && !Has(name, {"star"})) return Coin();
    if (Has(name, {"star"})) return Star(StarColor(name));
    if (Has(name, {"lock"})) return Lock();
    if (Has(name, {"gear", "setting", "cog"})) return Gear();
    constexpr std::string_view AREA = "areas/stage";  // "Areas/Stage3": the stage's number follows
    // atoi reads from just past the prefix and stops at the first non-digit: "areas/stage3" gives
    // 3. Without digits it gives 0, which Area clamps to stage 1.
    if (const size_t at = name.find(AREA); at != std::string::npos)
        return Area(std::atoi(name.c_str() + at + AREA.size()));
    if (Has(name, {"house", "base"})) return House();
    if (Has(name, {"upgrade"})) return Upgrade();
    if (Has(name, {"skull", "horde"})) return Skull();
    if (Has(name, {"helmet", "troop"})) return Helmet();
    if (Has(name, {"pause"})) return Pause();
    if (Has(name, {"heart", "life"})) return Heart();
    if (Has(name, {"check", "tick", "done"})) return Check();
    if (Has(name, {"close", "cross", "exit"})) return Cross();
    if (Has(name, {"video", "ads", "reward"})) return Video();
    if (Has(name, {"play"})) return Play();
    if (Has(name, {"plus", "add"})) return Plus();
    if (Has(name, {"arrow", "back", "next"})) return Arrow(Has(name, {"left", "back"}));
    if (Has(name, {"shop", "cart", "bag", "store"})) return Bag();
    // "diamond" gets here only without "star"; a diamond star has already been drawn as a star in
    // StarColor's pale blue.
    if (Has(name, {"gem", "diamond", "crystal"})) return Gem();
    if (Has(name, {"circle", "dot", "knob"})) return Dot();
    return std::nullopt;
}

// Any index other than COIN_INDEX gives the gem, so an inline tag is never left without an icon.
Icon IconLibrary::ForInline(int index) { return index == COIN_INDEX ? Coin() : Gem(); }

// The face sits 0.03 above the rim's centre, leaving 0.1 of dark rim below but 0.04 above, which
// reads as thickness.
Icon IconLibrary::Coin() {
    return {{Ellipse({0.5f, 0.5f}, {0.47f, 0.47f}, GOLD_DARK), Ellipse({0.5f, 0.53f}, {0.4f, 0.4f}, GOLD),
             Ring({0.5f, 0.53f}, 0.3f, 0.24f, GOLD_DARK), Box({0.5f, 0.53f}, {0.05f, 0.16f}, 0.04f, GOLD_DARK),
             Ellipse({0.36f, 0.7f}, {0.07f, 0.05f}, GOLD_LIGHT)}};
}

// Both large stars share one centre, so the darker one shows as an even-looking border around the
// fill.
Icon IconLibrary::Star(Color fill) {
    return {{Polygon(StarPoints({0.5f, 0.47f}, 0.53f, 0.24f), Darker(fill, 0.6f)),
             Polygon(StarPoints({0.5f, 0.47f}, 0.43f, 0.19f), fill),
             Polygon(StarPoints({0.47f, 0.52f}, 0.16f, 0.07f), {1, 1, 1, 0.55f})}};
}

// The body's top edge is at 0.59, just over the ring's centre at 0.58, so it hides the lower half
// and leaves a shackle.
Icon IconLibrary::Lock() {
    return {{Ring({0.5f, 0.58f}, 0.26f, 0.16f, STEEL_DARK), Box({0.5f, 0.33f}, {0.33f, 0.26f}, 0.08f, GOLD),
             Ellipse({0.5f, 0.37f}, {0.07f, 0.07f}, INK), Box({0.5f, 0.27f}, {0.03f, 0.08f}, 0.02f, INK)}};
}

// The teeth start at radius 0.22, under the ring that reaches 0.34, so no gap shows at their
// roots. Both rings stop at 0.13, leaving the middle unpainted.
Icon IconLibrary::Gear() {
    Icon icon;
    for (int i = 0; i < 8; i++) {
        float a = PI * static_cast<float>(i) / 4;
        Vec2 dir{std::cos(a), std::sin(a)};
        icon.shapes.push_back(Bar(Vec2{0.5f, 0.5f} + dir * 0.22f, Vec2{0.5f, 0.5f} + dir * 0.47f, 0.16f, STEEL));
    }
    icon.shapes.push_back(Ring({0.5f, 0.5f}, 0.34f, 0.13f, STEEL));
    icon.shapes.push_back(Ring({0.5f, 0.5f}, 0.2f, 0.13f, STEEL_DARK));
    return icon;
}

// The lobes and the lower point overlap; one opaque red keeps the joins invisible.
Icon IconLibrary::Heart() {
    return {{Ellipse({0.3f, 0.64f}, {0.23f, 0.23f}, HEART_RED), Ellipse({0.7f, 0.64f}, {0.23f, 0.23f}, HEART_RED),
             Polygon({{0.5f, 0.08f}, {0.09f, 0.56f}, {0.5f, 0.62f}, {0.91f, 0.56f}}, HEART_RED),
             Ellipse({0.28f, 0.7f}, {0.07f, 0.06f}, {1, 1, 1, 0.5f})}};
}

Icon IconLibrary::Check() {
    return {{Bar({0.14f, 0.5f}, {0.4f, 0.24f}, 0.16f, OK_GREEN), Bar({0.34f, 0.2f}, {0.88f, 0.78f}, 0.16f, OK_GREEN)}};
}

Icon IconLibrary::Cross() {
    return {{Bar({0.18f, 0.18f}, {0.82f, 0.82f}, 0.16f, WHITE), Bar({0.18f, 0.82f}, {0.82f, 0.18f}, 0.16f, WHITE)}};
}

Icon IconLibrary::Play() { return {{Polygon({{0.28f, 0.15f}, {0.85f, 0.5f}, {0.28f, 0.85f}}, WHITE)}}; }

Icon IconLibrary::Plus() {
    return {{Box({0.5f, 0.5f}, {0.4f, 0.09f}, 0.05f, WHITE), Box({0.5f, 0.5f}, {0.09f, 0.4f}, 0.05f, WHITE)}};
}

Icon IconLibrary::Arrow(bool pointsLeft) {
    // The shaft is worked out from base and tail, whichever side they are on. Pointing left, its
    // centre is 0.7 and its half width 0.22, so it runs from 0.48 to 0.92 and tucks 0.02 under the
    // head's base at 0.5.
    const float tip = pointsLeft ? 0.1f : 0.9f, base = 0.5f, tail = pointsLeft ? 0.9f : 0.1f;
    return {{Polygon({{tip, 0.5f}, {base, 0.88f}, {base, 0.12f}}, WHITE),
             Box({(base + tail) * 0.5f, 0.5f}, {std::fabs(tail - base) * 0.5f + 0.02f, 0.12f}, 0.04f, WHITE)}};
}

Icon IconLibrary::Video() {
    return {{Box({0.5f, 0.5f}, {0.45f, 0.34f}, 0.1f, {0.95f, 0.35f, 0.3f, 1}),
             Polygon({{0.4f, 0.32f}, {0.68f, 0.5f}, {0.4f, 0.68f}}, WHITE)}};
}

Icon IconLibrary::Bag() {
    return {{Ring({0.5f, 0.62f}, 0.2f, 0.12f, STEEL_DARK),
             Box({0.5f, 0.36f}, {0.38f, 0.3f}, 0.08f, {0.35f, 0.65f, 0.95f, 1}),
             Box({0.5f, 0.52f}, {0.38f, 0.04f}, 0.02f, {1, 1, 1, 0.35f})}};
}

// Both polygons fan from an inner point and repeat the bottom tip to close.
Icon IconLibrary::Gem() {
    return {
        {Polygon(
             {{0.5f, 0.5f}, {0.5f, 0.06f}, {0.92f, 0.6f}, {0.74f, 0.86f}, {0.26f, 0.86f}, {0.08f, 0.6f}, {0.5f, 0.06f}},
             GEM_BLUE),
         Polygon({{0.5f, 0.6f}, {0.5f, 0.06f}, {0.74f, 0.86f}, {0.26f, 0.86f}, {0.5f, 0.06f}}, {1, 1, 1, 0.3f})}};
}

Icon IconLibrary::Dot() { return {{Ellipse({0.5f, 0.5f}, {0.5f, 0.5f}, WHITE)}}; }

Icon IconLibrary::House() {
    return {{Polygon({{0.5f, 0.6f}, {0.5f, 0.95f}, {0.06f, 0.55f}, {0.94f, 0.55f}, {0.5f, 0.95f}}, HEART_RED),
             Box({0.5f, 0.33f}, {0.34f, 0.25f}, 0.04f, WHITE), Box({0.5f, 0.24f}, {0.1f, 0.16f}, 0.03f, STEEL_DARK),
             Box({0.72f, 0.8f}, {0.06f, 0.12f}, 0.01f, STEEL_DARK)}};
}

Icon IconLibrary::Upgrade() {
    return {{Polygon({{0.5f, 0.6f}, {0.5f, 0.96f}, {0.12f, 0.56f}, {0.88f, 0.56f}, {0.5f, 0.96f}}, OK_GREEN),
             Box({0.5f, 0.34f}, {0.17f, 0.24f}, 0.03f, OK_GREEN), Box({0.5f, 0.05f}, {0.3f, 0.05f}, 0.03f, WHITE)}};
}

// Eyes, nose and the two tooth gaps are dark shapes over the bone, so they must follow it in the
// list.
Icon IconLibrary::Skull() {
    constexpr Color BONE{0.94f, 0.92f, 0.86f, 1};
    return {{Ellipse({0.5f, 0.58f}, {0.38f, 0.36f}, BONE), Box({0.5f, 0.24f}, {0.22f, 0.14f}, 0.05f, BONE),
             Ellipse({0.35f, 0.56f}, {0.1f, 0.11f}, INK), Ellipse({0.65f, 0.56f}, {0.1f, 0.11f}, INK),
             Polygon({{0.5f, 0.4f}, {0.5f, 0.46f}, {0.45f, 0.36f}, {0.55f, 0.36f}, {0.5f, 0.46f}}, INK),
             Box({0.42f, 0.17f}, {0.02f, 0.07f}, 0.01f, INK), Box({0.58f, 0.17f}, {0.02f, 0.07f}, 0.01f, INK)}};
}

Icon IconLibrary::Helmet() {
    constexpr Color OLIVE{0.45f, 0.55f, 0.3f, 1};
    return {{Ellipse({0.5f, 0.42f}, {0.42f, 0.38f}, OLIVE),
             Box({0.5f, 0.26f}, {0.48f, 0.07f}, 0.05f, Darker(OLIVE, 0.7f)),
             Ellipse({0.36f, 0.6f}, {0.1f, 0.07f}, {1, 1, 1, 0.35f})}};
}

Icon IconLibrary::Pause() {
    return {{Box({0.32f, 0.5f}, {0.11f, 0.38f}, 0.05f, WHITE), Box({0.68f, 0.5f}, {0.11f, 0.38f}, 0.05f, WHITE)}};
}

Icon IconLibrary::Area(int stage) {
    // Sky over ground in each stage's colours: green fields, sand, snow and the dusk.
    static constexpr std::array<std::array<Color, 2>, 4> LOOK = {{
        {Color{0.55f, 0.78f, 0.95f, 1}, Color{0.36f, 0.66f, 0.3f, 1}},
        {Color{0.95f, 0.8f, 0.55f, 1}, Color{0.86f, 0.7f, 0.42f, 1}},
        {Color{0.75f, 0.85f, 0.98f, 1}, Color{0.93f, 0.95f, 0.98f, 1}},
        {Color{0.42f, 0.32f, 0.5f, 1}, Color{0.36f, 0.3f, 0.3f, 1}},
    }};
    // Clamping before the subtraction keeps the index within 0 to 3: stage 0 uses the first pair,
    // stage 3 the third, and stage 9 the last.
    const auto& look = LOOK[static_cast<size_t>(std::clamp(stage, 1, 4) - 1)];
    // The ground shares the sky's 0.2 corner radius so the bottom corners coincide; the square
    // strip above it gives a straight horizon at 0.48. The flag starts at 0.715, the right edge of
    // its pole.
    return {{Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f, look[0]), Box({0.5f, 0.2f}, {0.5f, 0.2f}, 0.2f, look[1]),
             Box({0.5f, 0.42f}, {0.5f, 0.06f}, 0, look[1]), Box({0.34f, 0.48f}, {0.1f, 0.22f}, 0.02f, STEEL),
             Box({0.34f, 0.72f}, {0.14f, 0.04f}, 0.01f, STEEL_DARK), Box({0.7f, 0.56f}, {0.015f, 0.24f}, 0, INK),
             Polygon({{0.715f, 0.8f}, {0.715f, 0.8f}, {0.9f, 0.72f}, {0.715f, 0.64f}}, HEART_RED)}};
}

}  // namespace frontend
