#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace frontend {

// One flat piece of an icon, in the icon's unit box (0..1 both ways, y up).
struct IconShape {
    enum class KIND { ROUND_RECT, ELLIPSE, RING, POLYGON };
    KIND kind = KIND::ROUND_RECT;
    engine::Color color;
    engine::Vec2 centre{0.5f, 0.5f};
    engine::Vec2 halfSize{0.5f, 0.5f};  // ROUND_RECT, ELLIPSE; RING uses x as the outer radius
    float radius = 0;                   // ROUND_RECT corners; RING inner radius
    std::vector<engine::Vec2> points;   // POLYGON, fanned from its first point
};

// Shapes drawn in order, later ones on top.
struct Icon {
    std::vector<IconShape> shapes;
};

// The game's sprites as small vector icons drawn in code. A sprite name is
// matched by the word it carries ("star_gold", "Icons/Coin", "settings_gear"),
// so new screens get a fitting icon without a table edit. Unknown names have
// no icon: the image then shows as its plain coloured rectangle.
class IconLibrary {
public:
    static constexpr int COIN_INDEX = 19;  // "<sprite=19>" in label text

    static std::optional<Icon> ForSprite(const std::string& spriteName);
    // The icon of an inline "<sprite=N>" tag.
    static Icon ForInline(int index);

    static Icon Coin();
    static Icon Star(engine::Color fill);
    static Icon Lock();
    static Icon Gear();
    static Icon Heart();
    static Icon Check();
    static Icon Cross();
    static Icon Play();
    static Icon Plus();
    static Icon Arrow(bool pointsLeft);
    static Icon Video();
    static Icon Bag();
    static Icon Gem();
    static Icon Dot();
    // The menu's buttons: the base's house, the upgrade's rising arrow, the horde's
    // skull, the troops' helmet and the pause bars.
    static Icon House();
    static Icon Upgrade();
    static Icon Skull();
    static Icon Helmet();
    static Icon Pause();
    // A stage's picture beside the stage bar: its ground and sky, the tower and a flag.
    static Icon Area(int stage);
};

}  // namespace frontend
