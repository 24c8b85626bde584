#include "content/stages/StageTheme.h"

#include <array>

#include "content/stages/StageLayout.h"
#include "engine/core/Log.h"

namespace content {
namespace {

// Once its rate has worn down, each spawner sends about a zombie a second, so
// the spawner count sets how hard a stage presses. Stages 1 to 3 keep three:
// the quota soon holds the 200-health zombies, and the level after a boss
// should not jump in pressure; the last stage, for the long run, brings four.
// The boss speeds (by boss index) pace the boss of each boss level (level 15:
// index 0 on stage 1, 35: index 0 on stage 2, 65: index 1 on stage 3) against
// the firepower a player has by then: the first is slow enough to fall to the
// first troops, the later ones charge faster than the zombies around them.
const std::array<StageTheme, StageLayout::STAGE_COUNT> THEMES = {{
    {"Grassland",
     {0.36f, 0.58f, 0.28f, 1},
     {0.5f, 0.42f, 0.3f, 1},
     {0.55f, 0.55f, 0.52f, 1},
     {0.2f, 0.45f, 0.8f, 1},
     {PROP::TREE, PROP::TREE, PROP::ROCK, PROP::FENCE, PROP::CRATE},
     14,
     3,
     2.0f,
     {0.9f, 1.4f, 1.6f}},
    {"Desert",
     {0.86f, 0.74f, 0.5f, 1},
     {0.76f, 0.62f, 0.42f, 1},
     {0.72f, 0.6f, 0.42f, 1},
     {0.85f, 0.3f, 0.15f, 1},
     {PROP::CACTUS, PROP::ROCK, PROP::RUINED_WALL, PROP::BARREL, PROP::CRATE},
     13,
     3,
     2.0f,
     {3.3f, 1.4f, 1.6f}},
    {"Snowfield",
     {0.92f, 0.95f, 0.98f, 1},
     {0.76f, 0.8f, 0.86f, 1},
     {0.6f, 0.66f, 0.72f, 1},
     {0.75f, 0.15f, 0.2f, 1},
     {PROP::PINE, PROP::PINE, PROP::ROCK, PROP::FENCE, PROP::CRATE},
     14,
     3,
     2.0f,
     {1.2f, 4.3f, 1.6f}},
    {"Wasteland",
     {0.24f, 0.22f, 0.2f, 1},
     {0.33f, 0.28f, 0.24f, 1},
     {0.38f, 0.36f, 0.34f, 1},
     {0.95f, 0.45f, 0.1f, 1},
     {PROP::RUINED_WALL, PROP::DEAD_TREE, PROP::WRECK, PROP::BARREL, PROP::ROCK},
     13,
     4,
     2.0f,
     {1.2f, 1.4f, 1.6f}},
}};

}  // namespace

const StageTheme& StageTheme::Of(int stage) {
    if (stage < 1 || stage > StageLayout::STAGE_COUNT) {
        engine::Log::Warning("StageTheme: no stage " + std::to_string(stage) + ", using stage 1");
        return THEMES[0];
    }
    return THEMES[static_cast<size_t>(stage - 1)];
}

}  // namespace content
