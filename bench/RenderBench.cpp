// Frames of the game in a real window, drawn by the real renderer: the main
// menu, a normal round, a horde round holding 100 zombies and a round holding a
// crowd of 500. Each scene gets a fresh save and session; the game steps at a
// fixed 1/60 s, nothing paces the frames, and every frame ends in glFinish, so
// the time is what the frame costs. Reports, per scene, frame time (min and
// median, of the whole frame and of the drawing alone), draw calls a frame and
// the vertices they send (in thousands: what a software renderer's vertex stage pays for).
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1080x1920x24" render_bench
//     [--resolution WxH] [--frames N] [--scenes menu,round,horde,crowd] [--scale S] [--msaa N]
//     [--shots DIR]
//
// --scale lowers the world's screen as the resolution setting does (0.4-1 of
// the window) and the frame is stretched over the window; --shots writes each
// scene's last frame as DIR/SCENE.png; --msaa asks for antialiasing as the
// game's option does (by default off under a software renderer).
//
// bench/render-bench.sh runs it at both sizes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/Crowd.h"
#include "app/ScriptRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/scene/World.h"
#include "frontend/Gl.h"
#include "frontend/Png.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/core/DateStamp.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

namespace {

constexpr int WARM_FRAMES = 60;
constexpr int KEEP_EVERY = 30;  // frames between two walks back

// Every draw call the frame makes goes through these counters.
long long drawCalls = 0;
long long drawnVertices = 0;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC realDrawElements = nullptr;
void APIENTRY CountDrawArrays(GLenum mode, GLint first, GLsizei count) {
    drawCalls++;
    drawnVertices += count;
    realDrawArrays(mode, first, count);
}
void APIENTRY CountDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    drawCalls++;
    drawnVertices += count;
    realDrawElements(mode, count, type, indices);
}
void CountDraws() {
    realDrawArrays = std::exchange(gl::DrawArrays, CountDrawArrays);
    realDrawElements = std::exchange(gl::DrawElements, CountDrawElements);
}

struct Scene {
    std::string name;
    int level;
    std::vector<std::string> steps;  // console lines that reach the scene
    int zombies;                     // kept on the field; 0 leaves the round as it plays
};

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> SCENES = {
        {"menu", 30, {"until state MENU timeout 120"}, 0},
        {"round",
         30,
         {"until state MENU timeout 120", "press uiMenu.play", "until state INGAME timeout 20", "wait 12"},
         0},
        {"horde",
         30,
         {"until state MENU timeout 120", "press uiMenu.horde", "until state MENU_HORDE timeout 20",
          "call uiMenuHorde.Play", "until state INGAME_HORDE timeout 20", "wait 4"},
         100},
        {"crowd", 660, {"until state MENU timeout 120", "press uiMenu.play", "until state INGAME timeout 20"}, 500},
    };
    return SCENES;
}

void WriteSave(const std::filesystem::path& folder, const Scene& scene) {
    engine::PreferenceStore store(folder);
    game::UserData data = game::UserData::Load(store);
    data.level = scene.level;
    data.money = 0;
    data.totalBuy = 200;
    data.tutorial = data.tutorialUpgrade = data.tutorialMerge = data.tutorialBase = false;
    // A full board of every type and tier, as a player that far has.
    for (int tile = 0; tile < game::UserData::BOARD_TILES; ++tile)
        data.characters[static_cast<size_t>(tile)] = {tile % 6, 1 + tile % 5, tile % 3};
    data.Save(store);
    data.SaveCharacter(store);
    store.Flush();
}

struct Figures {
    double frameMin = 0, frameMedian = 0, drawMin = 0, drawMedian = 0;
    long long callsMin = 0, callsMedian = 0, callsMax = 0;
    long long verticesMedian = 0;
    int zombies = 0;
};

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

class SceneRun {
public:
    SceneRun(const Scene& scene, int width, int height)
        : scene(scene), session(Options(folder.Path(), scene, width, height)), host(session), bot(host) {}

    bool Build(std::string& why) {
        session.Start();
        for (const std::string& step : scene.steps)
            if (!bot.Try(step)) {
                why = "'" + step + "' failed";
                return false;
            }
        Crowd();
        return true;
    }

    // `scale` below 1 draws the scene at that share of the window, as the resolution setting does.
    Figures Measure(frontend::Window& window, frontend::Renderer& renderer, int frames, float scale,
                    const std::string& shot) {
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        std::vector<double> whole, drawing;
        std::vector<long long> calls, vertices;
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        engine::Screen& screen = session.GetWorld().GetScreen();
        screen.width = w;
        screen.height = h;
        if (scale < 1) {
            screen.renderWidth = static_cast<int>(std::ceil(static_cast<float>(w) * scale));
            screen.renderHeight = static_cast<int>(std::ceil(static_cast<float>(h) * scale));
        }
        for (int i = -WARM_FRAMES; i < frames; i++) {
            if (i % KEEP_EVERY == 0) Keep();
            const auto start = Clock::now();
            session.Frame();
            const auto stepped = Clock::now();
            drawCalls = 0;
            drawnVertices = 0;
            renderer.Draw(session.GetWorld(), w, h);
            if (i == frames - 1 && !shot.empty()) Shoot(w, h, shot);
            window.Swap();
            gl::Finish();
            const auto end = Clock::now();
            if (i < 0) continue;
            whole.push_back(ms(end - start));
            drawing.push_back(ms(end - stepped));
            calls.push_back(drawCalls);
            vertices.push_back(drawnVertices);
        }
        Figures f;
        f.frameMin = *std::min_element(whole.begin(), whole.end());
        f.frameMedian = Median(whole);
        f.drawMin = *std::min_element(drawing.begin(), drawing.end());
        f.drawMedian = Median(drawing);
        f.callsMin = *std::min_element(calls.begin(), calls.end());
        f.callsMedian = Median(calls);
        f.callsMax = *std::max_element(calls.begin(), calls.end());
        f.verticesMedian = Median(vertices);
        f.zombies = Alive();
        return f;
    }

    static void Shoot(int w, int h, const std::string& path) {
        std::string error;
        if (!frontend::Png::Write(path, frontend::Screenshot::CaptureBackBuffer(w, h), error))
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }

    std::string State() { return bot.Get("UIManager.currState").value_or("?"); }

private:
    static app::SessionOptions Options(const std::filesystem::path& folder, const Scene& scene, int width, int height) {
        WriteSave(folder / "data", scene);
        app::SessionOptions options;
        options.dataDir = folder / "data";
        options.seed = 16;
        options.clockStart = game::DateStamp::ParseIso("2026-03-01T12:00:00Z").value_or(engine::Instant{});
        options.width = width;
        options.height = height;
        return options;
    }

    game::LevelController* Stage() {
        auto* gm = session.GetWorld().FindObjectOfType<game::GameManager>(true);
        return gm ? gm->levelController.Get() : nullptr;
    }

    // The scene's zombies on the field at once, through the stage's own cloning;
    // the horde's own zombies are made as tough.
    void Crowd() {
        if (scene.zombies == 0) return;
        engine::World& world = session.GetWorld();
        engine::World::Scope scope(world);
        game::LevelController* stage = Stage();
        if (!stage) return;
        app::crowd::FillCrowd(*stage, world.GetRandom(), scene.zombies);
        for (const auto& entry : stage->zombieList)
            if (auto zombie = entry.Lock())
                if (auto* enemy = zombie->GetComponent<game::Enemy>()) enemy->SetHealth(app::crowd::TOUGH);
    }

    // Zombies near the base walk back to the far end, so the crowd stays whole.
    void Keep() {
        if (scene.zombies == 0) return;
        engine::World::Scope scope(session.GetWorld());
        if (game::LevelController* stage = Stage()) app::crowd::WalkCrowdBack(*stage);
    }

    int Alive() {
        engine::World::Scope scope(session.GetWorld());
        game::LevelController* stage = Stage();
        return stage ? app::crowd::AliveZombies(*stage) : 0;
    }

    const Scene& scene;
    engine::ScratchFolder folder{"outpost16-render"};
    app::GameSession session;
    app::SessionHost host;
    app::Autoplay bot;
};

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960, frames = 240;
    float scale = 1;
    int msaa = frontend::RenderSettings::AUTO;
    std::string only, shots;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--resolution") == 0 && ParseSize(argv[i + 1], width, height)) continue;
        if (std::strcmp(argv[i], "--frames") == 0 && (frames = std::atoi(argv[i + 1])) > 0) continue;
        if (std::strcmp(argv[i], "--scale") == 0 && (scale = std::strtof(argv[i + 1], nullptr)) >= 0.4f && scale <= 1)
            continue;
        if (std::strcmp(argv[i], "--msaa") == 0) {
            msaa = std::atoi(argv[i + 1]);
            continue;
        }
        if (std::strcmp(argv[i], "--shots") == 0) {
            shots = argv[i + 1];
            continue;
        }
        if (std::strcmp(argv[i], "--scenes") == 0) {
            only = std::string(",") + argv[i + 1] + ",";
            continue;
        }
        std::fprintf(stderr,
                     "usage: render_bench [--resolution WxH] [--frames N] [--scenes menu,round,horde,crowd] "
                     "[--scale S] [--msaa N] [--shots DIR]\n");
        return 2;
    }
    std::string error;
    frontend::WindowOptions options;
    options.width = width;
    options.height = height;
    options.title = "Outpost 16 render bench";
    auto window = frontend::Window::Open(options, error);
    if (!window) {
        std::fprintf(stderr, "render_bench: no window: %s\n", error.c_str());
        return 1;
    }
    frontend::Renderer renderer;
    if (!renderer.Init(error, msaa)) {
        std::fprintf(stderr, "render_bench: no renderer: %s\n", error.c_str());
        return 1;
    }
    CountDraws();
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    std::printf("%dx%d, frames drawn at %.0f%%, %d frames a scene, %d samples a pixel, %s\n", w, h, scale * 100, frames,
                renderer.Samples(), reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    std::printf("%-6s %-13s %10s %10s %10s %10s %8s %8s %8s %7s %8s\n", "scene", "state", "frame_min", "frame_med",
                "draw_min", "draw_med", "calls", "calls_lo", "calls_hi", "zombies", "verts_k");
    int failures = 0;
    for (const Scene& scene : Scenes()) {
        if (!only.empty() && only.find("," + scene.name + ",") == std::string::npos) continue;
        SceneRun run(scene, w, h);
        if (!run.Build(error)) {
            std::fprintf(stderr, "render_bench: %s: %s\n", scene.name.c_str(), error.c_str());
            failures++;
            continue;
        }
        const std::string shot = shots.empty() ? "" : shots + "/" + scene.name + ".png";
        Figures f = run.Measure(*window, renderer, frames, scale, shot);
        std::printf("%-6s %-13s %10.2f %10.2f %10.2f %10.2f %8lld %8lld %8lld %7d %8.1f\n", scene.name.c_str(),
                    run.State().c_str(), f.frameMin, f.frameMedian, f.drawMin, f.drawMedian, f.callsMedian, f.callsMin,
                    f.callsMax, f.zombies, static_cast<double>(f.verticesMedian) / 1000);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
