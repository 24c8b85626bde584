/*
 * Turns console words into looks at the troop board and simulated finger drags on it. The two
 * reading commands share DescribeTile, which finds the board in the live world and reports a tile
 * as text. A drag first resolves both ends to screen points, and either end can fail with a reason
 * that becomes the error line. Then it queues pointer events and runs frames through the console,
 * so the game handles the press, the moves and the release in order. World lookups happen inside a
 * World::Scope opened by the command handlers, not by the helpers.
 */
#include "app/BoardCommands.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "app/Console.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/board/TroopType.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"

namespace app {
namespace {

// The whole text has to be the number: "7" gives 7, while "7x" stops before the end and is
// refused, as are an empty word and an index outside the board.
std::optional<int> ParseTileIndex(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value >= game::BOARD_TILE_COUNT) return std::nullopt;
    return value;
}

game::TileManager* Board(engine::World& world) { return world.FindObjectOfType<game::TileManager>(true); }

engine::Vec2 ScreenSize(engine::World& world) {
    const engine::Screen& s = world.GetScreen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// The screen point of a world position as the main camera sees it, if a finger can touch it there.
BoardCommands::Point Project(engine::World& world, engine::Vec3 position) {
    // The camera is held weakly by the game manager, so it is locked here and its absence is
    // reported as a reason instead of being dereferenced.
    auto* game = world.FindObjectOfType<game::GameManager>(true);
    auto camera = game ? game->cam.Lock() : nullptr;
    if (!camera) return {std::nullopt, "no camera"};
    engine::Vec2 size = ScreenSize(world);
    std::optional<engine::Vec2> at = camera->WorldToScreenPoint(position, size);
    // Points exactly on the screen's edges still count as visible; a point the camera cannot
    // project is treated like one outside the screen.
    if (!at || at->x < 0 || at->y < 0 || at->x > size.x || at->y > size.y) return {std::nullopt, "off screen"};
    // A UI element over the point would take the touch before the board does, so the point is
    // refused and the covering object is named.
    if (auto* ui = world.System<engine::UISystem>())
        if (engine::GameObject* cover = ui->Raycast(*at)) return {std::nullopt, "covered by " + cover->name};
    return {at, ""};
}

// The tag of the first collider under screen point `at`, as the drag ray sees it.
std::string TagUnder(engine::World& world, engine::Vec2 at) {
    auto* game = world.FindObjectOfType<game::GameManager>(true);
    auto camera = game ? game->cam.Lock() : nullptr;
    auto* physics = world.System<engine::Physics>();
    // An empty tag covers a missing camera, missing physics and a ray that hits nothing.
    // GroundPoint reads all three as free ground.
    if (!camera || !physics) return "";
    engine::Ray ray = engine::Physics::ScreenPointToRay(*camera, at, ScreenSize(world));
    // The layer is masked out so that an object on it cannot hide the tile or sell area behind it.
    int mask = engine::LayerMask::EVERYTHING & ~engine::LayerMask::GetMask("Ignore Raycast");
    auto hit = physics->Raycast(ray, std::numeric_limits<float>::infinity(), mask);
    return hit && hit->collider ? hit->collider->Owner().tag : "";
}

// Queues a pointer event and runs one frame; false once the run has quit.
bool PointerFrame(Console& console, engine::Input::PointerEvent event, engine::Vec2 at) {
    // The event is queued before the frame runs, so that this frame is the one that can consume
    // it. One event a frame gives the drag code a chance to see every position.
    console.Host().GetWorld().GetInput().QueuePointer(event, at);
    return console.RunFrames(1) != Console::FrameRun::QUIT;
}

}  // namespace

void BoardCommands::Register(Console& console) {
    console.AddCommand("tile", TileCommand);
    console.AddCommand("board", BoardCommand);
    console.AddCommand("drag", DragCommand);
}

std::optional<std::string> BoardCommands::DescribeTile(engine::World& world, int index) {
    game::TileManager* board = Board(world);
    game::Tile* tile = board ? board->TileAt(index) : nullptr;
    if (!tile) return std::nullopt;
    // A set isUnlock flag reads as locked here, and so does a tile whose object is inactive. Both
    // are tested before the troop, so a troop on such a tile is not reported.
    if (tile->isUnlock || !tile->Owner().ActiveInHierarchy()) return "locked";
    auto troop = tile->character.Lock();
    if (!troop) return "empty";
    // A troop with Type 2, MiniType 1 and Star 3 comes out as "2 1 3".
    return std::to_string(troop->Type()) + " " + std::to_string(troop->MiniType()) + " " +
           std::to_string(troop->Star());
}

void BoardCommands::TileCommand(Console& console, std::string_view args) {
    std::vector<std::string_view> words = Console::Words(args);
    std::optional<int> index = words.size() == 1 ? ParseTileIndex(words[0]) : std::nullopt;
    if (!index) return console.Error("tile needs a tile index 0-15");
    engine::World& world = console.Host().GetWorld();
    engine::World::Scope scope(world);
    std::optional<std::string> text = DescribeTile(world, *index);
    if (!text) return console.Error("no tile " + std::to_string(*index) + " on the board");
    console.Print(*text);
}

void BoardCommands::BoardCommand(Console& console, std::string_view args) {
    if (!Console::Words(args).empty()) return console.Error("board takes no arguments");
    engine::World& world = console.Host().GetWorld();
    engine::World::Scope scope(world);
    // Tile 0 serves as the test for a board: without it the command fails with one error instead
    // of printing a column of "missing" lines.
    if (!DescribeTile(world, 0)) return console.Error("no board in this run");
    for (int i = 0; i < game::BOARD_TILE_COUNT; ++i)
        console.Print(std::to_string(i) + ": " + DescribeTile(world, i).value_or("missing"));
}

BoardCommands::Point BoardCommands::TilePoint(engine::World& world, int index) {
    game::TileManager* board = Board(world);
    game::Tile* tile = board ? board->TileAt(index) : nullptr;
    if (!tile) return {std::nullopt, "no tile " + std::to_string(index) + " on the board"};
    if (!tile->Owner().ActiveInHierarchy()) return {std::nullopt, "tile " + std::to_string(index) + " is hidden"};
    Point p = Project(world, tile->Position());
    // Project gives a bare reason such as "off screen"; the caller adds the subject, making "tile
    // 3 is off screen".
    if (!p.at) p.why = "tile " + std::to_string(index) + " is " + p.why;
    return p;
}

BoardCommands::Point BoardCommands::SellPoint(engine::World& world) {
    auto* game = world.FindObjectOfType<game::GameManager>(true);
    auto stage = game ? game->levelController.Lock() : nullptr;
    auto area = stage ? stage->recycle.Lock() : nullptr;
    if (!area) return {std::nullopt, "no sell area on this stage"};
    Point p = Project(world, area->GetTransform().Position());
    if (!p.at) p.why = "the sell area is " + p.why;
    return p;
}

BoardCommands::Point BoardCommands::GroundPoint(engine::World& world, int fromTile) {
    game::TileManager* board = Board(world);
    if (!board || board->allPos.empty()) return {std::nullopt, "no board in this run"};
    // The bounding box of the board in x and z starts from the first position, which the emptiness
    // test above guarantees. Height is flattened to 0 because only the horizontal distances are
    // used.
    engine::Vec3 lo = board->allPos.front(), hi = lo;
    for (const engine::Vec3& p : board->allPos) {
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    // A tile number beyond the recorded positions falls back to the last one, so the lookup stays
    // in range.
    const size_t index = static_cast<size_t>(std::clamp(fromTile, 0, static_cast<int>(board->allPos.size()) - 1));
    const engine::Vec3 from = board->allPos[index];
    // Straight off the nearest edge of the board first, so the pointer crosses as few tiles as it can.
    struct Way {
        float toEdge;
        engine::Vec3 dir;
    };
    // With x running from 0 to 3 and the tile at x = 1, the way right is 2 long and the way left
    // is 1, so left is tried before right.
    std::vector<Way> ways = {{hi.x - from.x, {1, 0, 0}},
                             {from.x - lo.x, {-1, 0, 0}},
                             {hi.z - from.z, {0, 0, 1}},
                             {from.z - lo.z, {0, 0, -1}}};
    // Stable sorting keeps equal distances in the order listed, so the same tile gives the same
    // choice.
    std::stable_sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.toEdge < b.toEdge; });
    // All four directions are tried at the small margin before going further out. In the example
    // above, left with margin 2.5 lands at x = 1 - (1 + 2.5) = -2.5.
    for (float margin : {2.5f, 4.0f, 8.0f})
        for (const Way& way : ways) {
            Point p = Project(world, from + way.dir * (way.toEdge + margin));
            if (!p.at) continue;
            std::string tag = TagUnder(world, *p.at);
            // Releasing over a tile or the sell area would be a move or a sale, so such points are
            // passed over.
            if (tag != "Tile" && tag != "Sell") return p;
        }
    return {std::nullopt, "no free ground in view"};
}

void BoardCommands::DragCommand(Console& console, std::string_view args) {
    using PE = engine::Input::PointerEvent;
    std::vector<std::string_view> words = Console::Words(args);
    std::optional<int> from = words.size() == 2 ? ParseTileIndex(words[0]) : std::nullopt;
    if (!from) return console.Error("drag needs a tile index 0-15 and a tile index, sell or ground");
    engine::World& world = console.Host().GetWorld();
    Point start, end;
    {
        // Both ends are resolved before any input is queued, so a bad target leaves the board
        // untouched. The scope closes before the frames below run.
        engine::World::Scope scope(world);
        start = TilePoint(world, *from);
        if (words[1] == "sell")
            end = SellPoint(world);
        else if (words[1] == "ground")
            end = GroundPoint(world, *from);
        else if (std::optional<int> to = ParseTileIndex(words[1]))
            end = TilePoint(world, *to);
        else
            return console.Error("drag goes to a tile index 0-15, sell or ground, not '" + std::string(words[1]) + "'");
    }
    if (!start.at) return console.Error(start.why);
    if (!end.at) return console.Error(end.why);
    // The pointer is moved to the start in the same frame as the press, so the press does not
    // arrive from wherever the pointer was last.
    console.Host().GetWorld().GetInput().QueuePointer(PE::MOVE, *start.at);
    if (!PointerFrame(console, PE::DOWN, *start.at)) return;
    for (int step = 1; step <= DRAG_STEPS; ++step) {
        // Even steps along a straight line: from x = 100 to x = 300, step 5 of 20 gives k = 0.25
        // and x = 150. The last step has k = 1 and lands on the end point.
        float k = static_cast<float>(step) / DRAG_STEPS;
        if (!PointerFrame(console, PE::MOVE, *start.at + (*end.at - *start.at) * k)) return;
    }
    // With no condition to meet, this just lets the settle time pass while the button stays down.
    if (console.RunFramesUntil(nullptr, DRAG_SETTLE_SECONDS) == Console::FrameRun::QUIT) return;
    PointerFrame(console, PE::UP, *end.at);
}

}  // namespace app
