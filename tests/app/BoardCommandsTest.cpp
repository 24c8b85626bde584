/*
 * Drives the board's console commands as text and checks the printed replies, in places against
 * the game state behind them. BoardCommandsTest loads a board world, registers the commands on a
 * Console and feeds it lines through Run, while BoardHost lets that console reach the same world.
 * Tests place troops with Put first, since tile and drag act on whatever the cells hold at that
 * moment.
 */
#include "app/BoardCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Console.h"
#include "game/BoardWorld.h"

namespace game::test {
namespace {

// Runs the console on the board test world, one world step per frame.
class BoardHost final : public app::ConsoleHost {
public:
    explicit BoardHost(engine::World& world) : world(world) {}
    engine::World& GetWorld() override { return world; }
    void Frame() override { world.Step(FRAME); }
    void Restart() override {}
    void Crash() override {}
    void Quit() override { quitting = true; }
    bool Quitting() const override { return quitting; }
    void ShiftClock(std::chrono::milliseconds) override {}
    void SetClock(engine::Instant) override {}

private:
    engine::World& world;
    bool quitting = false;
};

class BoardCommandsTest : public BoardWorld {
protected:
    void SetUp() override {
        Load(1);
        app::BoardCommands::Register(console);
    }
    // What the lines print.
    std::string Run(const std::string& lines) {
        // Clearing the buffer limits the reply to this batch. The console itself lives on, so a
        // failure in an earlier batch still shows in its exit code.
        out.str("");
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) console.Execute(line);
        return out.str();
    }

    // The console is built from host and out, so both must stay declared before it.
    BoardHost host{world};
    std::ostringstream out;
    app::Console console{host, out};
};

TEST_F(BoardCommandsTest, TileAndBoardDescribeEveryCell) {
    Put(2, 3, 4, 1);
    EXPECT_EQ(Run("tile 2\ntile 0\ntile 13\ntile 15\n"), "3 4 1\nempty\nlocked\nlocked\n");
    std::string all = Run("board");
    // The first "2:" belongs to tile 2, as tile 12 is listed later, so the cut ends after that
    // row.
    EXPECT_EQ(all.substr(0, all.find('\n', all.find("2:"))), "0: empty\n1: empty\n2: 3 4 1");
    EXPECT_NE(all.find("12: empty\n13: locked\n14: locked\n15: locked\n"), std::string::npos) << all;
}

TEST_F(BoardCommandsTest, BadArgumentsPrintOneError) {
    for (const char* line :
         {"tile", "tile 16", "tile -1", "tile x", "tile 1 2", "board 3", "drag 0", "drag 0 roof", "drag 20 1"}) {
        std::string printed = Run(line);
        EXPECT_EQ(printed.rfind("error: ", 0), 0u) << line << ": " << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << line;
    }
    EXPECT_NE(console.ExitCode(), 0);
}

TEST_F(BoardCommandsTest, DragMovesMergesSellsAndReturns) {
    gm->SetTotalBuy(1);
    // Read before the drags, so the final +260 also shows that moving, merging and returning
    // change nothing in total.
    const int money = gm->Money();
    Put(0, 0, 1, 0);
    Put(5, 0, 1, 0);
    EXPECT_EQ(Run("drag 0 3\ntile 3\ntile 0\n"), "0 1 0\nempty\n");
    // Two troops reading 0 1 0 merge on the target into 0 1 1, and the source tile empties.
    EXPECT_EQ(Run("drag 3 5\ntile 5\ntile 3\n"), "0 1 1\nempty\n");
    // Off the nearest edge: from an edge tile the troop comes home; from inside the
    // board the finger crosses the empty tile 4 and the troop lands there.
    EXPECT_EQ(Run("drag 5 ground\ntile 5\ntile 4\n"), "empty\n0 1 1\n");
    EXPECT_EQ(Run("drag 4 ground\ntile 4\n"), "0 1 1\n");
    EXPECT_EQ(Run("drag 4 sell\ntile 4\n"), "empty\n");
    EXPECT_EQ(gm->Money(), money + 260);
}

TEST_F(BoardCommandsTest, DragToAHiddenTileIsRefused) {
    Put(0, 0, 1, 0);
    EXPECT_EQ(Run("drag 0 15"), "error: tile 15 is hidden\n");
}

TEST_F(BoardCommandsTest, ProjectedTileCastsBackOntoItself) {
    for (int i : {0, 5, 12}) {
        auto at = app::BoardCommands::TilePoint(world, i).at;
        ASSERT_TRUE(at.has_value()) << i;
        engine::Ray ray = engine::Physics::ScreenPointToRay(*gm->cam, *at, {1080, 1920});
        auto hit = world.System<engine::Physics>()->Raycast(ray, 1000);
        ASSERT_TRUE(hit.has_value()) << i;
        // Compares object identity: the ray must hit the very tile whose screen point it was cast
        // through.
        EXPECT_EQ(&hit->collider->Owner(), &TileAt(i).Owner()) << i;
    }
}

}  // namespace
}  // namespace game::test
