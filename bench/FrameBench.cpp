// One frame of the heaviest round, the whole game headless: level 660 (a counted
// round of 500 zombies), a full board of tier-5 troops of every type, and the
// commander firing at every other frame's touch. The round starts through the
// main menu's play button; its 500 zombies are cloned onto the field at once by
// the stage itself (its spawners hand them out over a minute, and this many never
// stand at once in play), made too tough to die, and walked back to the far end
// of the field before they reach the base, so every measured frame carries all
// of them. Reports the time a frame takes, its share of a 60 Hz frame and the
// peak memory of the process.
//
//   frame_bench                  Google Benchmark run
//   frame_bench --frames N       N frames for a profiler: the frames alone run
//                                inside MeasuredFrame (see docs/performance.md)
// The web build (under node) has no Google Benchmark and offers --frames only.
#ifdef OUTPOST_GOOGLE_BENCHMARK
#include <benchmark/benchmark.h>
#endif
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Crowd.h"
#include "app/ScriptRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/scene/World.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/core/DateStamp.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

namespace {

constexpr int LEVEL = 660;
constexpr int ZOMBIES = 500;
constexpr int TOP_TIER = 5, TOP_STAR = 2;
constexpr int KEEP_EVERY = 30;  // frames between two walks back, outside the timing
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int WARM_FRAMES = 120;  // the camera's move, first shots and pools filled

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The save of a player at level 660 with a full board of the strongest troops.
void WriteSave(const std::filesystem::path& folder) {
    engine::PreferenceStore store(folder);
    game::UserData data = game::UserData::Load(store);
    data.level = LEVEL;
    data.money = 0;
    data.totalBuy = 200;
    data.tutorial = data.tutorialUpgrade = data.tutorialMerge = data.tutorialBase = false;
    for (int tile = 0; tile < game::UserData::BOARD_TILES; ++tile)
        data.characters[static_cast<size_t>(tile)] = {tile % 6, TOP_TIER, TOP_STAR};
    data.Save(store);
    data.SaveCharacter(store);
    store.Flush();
}

class HeavyRound {
public:
    HeavyRound() : session(Options(folder.Path())), host(session), bot(host) {}

    // Builds the round; false (and why) when the game would not get there.
    bool Build(std::string& why) {
        session.Start();
        if (!bot.Try("until state MENU timeout 120")) return Fail(why, "the main menu never came");
        if (!bot.Try("press uiMenu.play") || !bot.Try("until state INGAME timeout 20"))
            return Fail(why, "the play button did not start the round");
        Crowd();
        for (int i = 0; i < WARM_FRAMES; i++) Frame();
        if (bot.Get("GameManager.IsGameplay") != "true") return Fail(why, "the round ended while warming up");
        return true;
    }

    // One frame; the finger goes down on one frame and up on the next, so the commander fires as fast as it can.
    void Frame() {
        using PE = engine::Input::PointerEvent;
        engine::Input& input = session.GetWorld().GetInput();
        const engine::Vec2 field{540, 1300};  // open ground in the round camera's view, clear of the HUD
        if (fingerDown)
            input.QueuePointer(PE::UP, field);
        else {
            input.QueuePointer(PE::MOVE, field);
            input.QueuePointer(PE::DOWN, field);
        }
        fingerDown = !fingerDown;
        session.Frame();
    }

    // Zombies near the base walk back to the far end; the round goes on with all of them.
    void Keep() {
        engine::World::Scope scope(session.GetWorld());
        if (game::LevelController* stage = Stage()) app::crowd::WalkCrowdBack(*stage);
    }

    int Alive() {
        game::LevelController* stage = Stage();
        return stage ? app::crowd::AliveZombies(*stage) : 0;
    }

    bool StillPlaying() { return bot.Get("GameManager.IsGameplay") == "true"; }

    // What the scene holds now, for the report: troops on the board, objects in the scene, the commander's magazine.
    std::string Census() {
        int troops = 0;
        for (int i = 0; i < 16; i++) {
            std::string tile = bot.Run("tile " + std::to_string(i));
            troops += tile != "empty\n" && tile != "locked\n" && tile.rfind("error", 0) != 0;
        }
        engine::World& world = session.GetWorld();
        size_t objects = 0;
        for (const auto& root : world.Roots()) objects += Count(*root);
        return std::to_string(troops) + " troops, " + std::to_string(objects) + " scene objects, commander magazine " +
               bot.Get("levelController.player.bullet").value_or("?") + "/" +
               bot.Get("levelController.player.maxBullet").value_or("?") + ", kills " +
               bot.Get("GameManager.TempKill").value_or("?");
    }

private:
    static app::SessionOptions Options(const std::filesystem::path& folder) {
        WriteSave(folder / "data");
        app::SessionOptions options;
        options.dataDir = folder / "data";
        options.seed = 660;
        options.clockStart = game::DateStamp::ParseIso("2026-03-01T12:00:00Z").value_or(engine::Instant{});
        return options;
    }

    static bool Fail(std::string& why, const char* what) {
        why = what;
        return false;
    }

    static size_t Count(const engine::GameObject& object) {
        size_t n = 1;
        for (const auto& child : object.GetTransform().Children()) n += Count(*child);
        return n;
    }

    game::LevelController* Stage() {
        auto* gm = session.GetWorld().FindObjectOfType<game::GameManager>(true);
        return gm ? gm->levelController.Get() : nullptr;
    }

    // The whole quota on the field at once, through the stage's own cloning.
    void Crowd() {
        engine::World& world = session.GetWorld();
        engine::World::Scope scope(world);
        if (game::LevelController* stage = Stage()) app::crowd::FillCrowd(*stage, world.GetRandom(), ZOMBIES);
    }

    engine::ScratchFolder folder{"outpost16-frame"};
    app::GameSession session;
    app::SessionHost host;
    app::Autoplay bot;
    bool fingerDown = false;
};

HeavyRound& Round() {
    static std::unique_ptr<HeavyRound> round;
    if (!round) {
        round = std::make_unique<HeavyRound>();
        std::string why;
        if (!round->Build(why)) {
            std::fprintf(stderr, "frame_bench: %s\n", why.c_str());
            std::exit(1);
        }
    }
    return *round;
}

#ifdef OUTPOST_GOOGLE_BENCHMARK
void BM_HeavyRoundFrame(benchmark::State& state) {
    HeavyRound& round = Round();
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    long long frames = 0;
    for (auto _ : state) {
        if (frames % KEEP_EVERY == 0) {
            state.PauseTiming();
            round.Keep();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        round.Frame();
        spent += Clock::now() - start;
        frames++;
    }
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(frames);
    state.counters["frame_ms"] = ms;
    state.counters["share_of_60Hz"] = ms / FRAME_BUDGET_MS;
    state.counters["zombies_alive"] = round.Alive();
    state.counters["peak_MiB"] = PeakMiB();
    if (!round.StillPlaying()) state.SkipWithError("the round ended during the run");
}

#endif

// The frame a profiler counts: `--toggle-collect` names this function, so the
// walk-back of the crowd between frames stays out of the figures.
__attribute__((noinline)) void MeasuredFrame(HeavyRound& round) { round.Frame(); }

int ProfileFrames(int count) {
    HeavyRound& round = Round();
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (int i = 0; i < count; ++i) {
        if (i % KEEP_EVERY == 0) round.Keep();
        const auto start = Clock::now();
        MeasuredFrame(round);
        spent += Clock::now() - start;
    }
    const double ms = std::chrono::duration<double, std::milli>(spent).count();
    std::printf("%d frames, %.3f ms a frame (%.1f%% of 16.7 ms), %d zombies alive, peak %.1f MiB, %s\n%s\n", count,
                ms / count, 100.0 * ms / count / FRAME_BUDGET_MS, round.Alive(), PeakMiB(),
                round.StillPlaying() ? "round still on" : "round over", round.Census().c_str());
    return round.StillPlaying() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        int count = std::atoi(argv[2]);
        return count > 0 ? ProfileFrames(count) : 2;
    }
#ifdef OUTPOST_GOOGLE_BENCHMARK
    benchmark::RegisterBenchmark("BM_HeavyRoundFrame", BM_HeavyRoundFrame)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
#else
    std::fprintf(stderr, "usage: frame_bench --frames N\n");
    return 2;
#endif
}
