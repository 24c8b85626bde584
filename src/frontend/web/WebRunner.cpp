/*
 * Browser callbacks queue pointer events in page coordinates and count back keys; the engine sees
 * neither until DeliverInput() runs. ApplyScreen() refreshes the sizes that DeliverInput() scales
 * by and Present() draws at, so it belongs before both in a frame. Open() sets up the context, the
 * GL functions and the renderer in that order, and the destructor takes them down in reverse once
 * the loop has stopped.
 */
#include "frontend/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "frontend/Gl.h"
#include "frontend/PlayerWorld.h"
#include "frontend/Renderer.h"
#include "frontend/web/OpenAlAudio.h"

namespace frontend {
namespace {

constexpr double TOUCH_MOUSE_GAP_MS = 800;  // how long after a touch a mouse event is the browser's echo of it
// Kept outside the runner because the key callback and outpost_back_key() have no runner to hand.
int pendingBackKeys = 0;

// The page's safe-area insets in CSS pixels (0 top, 1 right, 2 bottom, 3 left), read
// from an element the page pads with env(safe-area-inset-*).
EM_JS(double, PageSafeInset, (int side), {
    var probe = document.getElementById("safe-probe");
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var value = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
    var n = parseFloat(value);
    return isFinite(n) ? n : 0;
});

void MainLoop(void* self) {
    auto* runner = static_cast<WebRunner*>(self);
    runner->Tick();
}

}  // namespace

std::unique_ptr<WebRunner> WebRunner::Open(std::string& error) {
    std::unique_ptr<WebRunner> runner(new WebRunner());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = true;  // the same RGBA8 as the multisample target, which a blit needs
    attributes.depth = true;
    attributes.antialias = false;             // the renderer resolves its own multisample target
    attributes.preserveDrawingBuffer = true;  // so a page screenshot sees the last frame
    runner->context = emscripten_webgl_create_context(CANVAS, &attributes);
    // Emscripten reports failure as zero or a negative code, so the destructor also tests for a
    // positive handle before destroying it.
    if (runner->context <= 0) {
        error = "this browser has no WebGL2";
        return nullptr;
    }
    // GL calls act on the current context, so this comes before the loader and the renderer's
    // Init().
    emscripten_webgl_make_context_current(runner->context);
    if (!gl::Load(error)) return nullptr;
    runner->renderer = std::make_unique<Renderer>();
    if (!runner->renderer->Init(error)) return nullptr;
    engine::Log::Info("drawing with " + gl::RendererName() + ", " + std::to_string(runner->renderer->Samples()) +
                      " samples a pixel");
    runner->InstallCallbacks();
    return runner;
}

WebRunner::~WebRunner() {
    Stop();
    // The renderer goes while its context still exists, because member destruction would come only
    // after the context was destroyed.
    renderer.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
}

// On a 400 x 800 page canvas backed by 800 x 1600 pixels, (100, 200) becomes (200, 1200): both
// axes double, then y is flipped. A page size of zero scales by 1 instead of dividing by zero.
engine::Vec2 WebRunner::ToEnginePointer(double x, double y, double cssW, double cssH, int pixelW, int pixelH) {
    double sx = cssW > 0 ? pixelW / cssW : 1;
    double sy = cssH > 0 ? pixelH / cssH : 1;
    return {static_cast<float>(x * sx), static_cast<float>(pixelH - y * sy)};
}

void WebRunner::QueueBackKey() { pendingBackKeys++; }

void WebRunner::DropInput() {
    events.clear();
    pendingBackKeys = 0;
    // A finger still down is forgotten too: its later moves and release queue nothing, and the
    // next touch to start becomes the pointer.
    activeTouch = -1;
    mouseDown = false;
}

void WebRunner::InstallCallbacks() {
    using P = engine::Input::PointerEvent;
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
        auto* self = static_cast<WebRunner*>(data);
        // Stamped on every touch event, the release included, so the mouse gap is counted from the
        // end of a long press and not from its start.
        self->lastTouchTime = emscripten_get_now();
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) OpenAlAudio::Unlock();
        for (int i = 0; i < e->numTouches; i++) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that did not move or lift in this event; without this
            // test they would repeat the pointer's action.
            if (!t.isChanged) continue;
            // A second finger is ignored while the first is down, and does not take over when the
            // first lifts.
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && self->activeTouch < 0) {
                self->activeTouch = t.identifier;
                self->Queue(P::DOWN, t.targetX, t.targetY);
            } else if (t.identifier == self->activeTouch) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    self->Queue(P::MOVE, t.targetX, t.targetY);
                } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                    self->Queue(P::UP, t.targetX, t.targetY);
                    self->activeTouch = -1;
                }
            }
        }
        return EM_TRUE;  // no scrolling, zooming or imitated mouse events
    };
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, touch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, touch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, touch);

    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
        auto* self = static_cast<WebRunner*>(data);
        // Button 0 is the left one, and moves report 0 as well, so hovering passes while other
        // buttons are left to the browser.
        if (emscripten_get_now() - self->lastTouchTime < TOUCH_MOUSE_GAP_MS || e->button != 0) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            OpenAlAudio::Unlock();
            self->mouseDown = true;
            self->Queue(P::DOWN, e->targetX, e->targetY);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && self->mouseDown) {
            self->mouseDown = false;
            self->Queue(P::UP, e->targetX, e->targetY);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self->Queue(P::MOVE, e->targetX, e->targetY);
        }
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(CANVAS, this, EM_TRUE, mouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);

    auto key = [](int, const EmscriptenKeyboardEvent* e, void*) -> EM_BOOL {
        // Comes before the filter so that any key can start the sound, not just Escape.
        OpenAlAudio::Unlock();
        if (e->repeat || std::string(e->key) != "Escape") return EM_FALSE;
        QueueBackKey();
        return EM_TRUE;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
}

void WebRunner::Run(std::function<void()> onTick) {
    tick = std::move(onTick);
    // A rate of 0 follows requestAnimationFrame, and EM_FALSE lets this call return normally, so
    // the runner must not live on a stack frame that ends while the loop runs.
    emscripten_set_main_loop_arg(MainLoop, this, 0, EM_FALSE);
}

void WebRunner::Tick() {
    if (tick) tick();
}

void WebRunner::Stop() {
    // The stored function doubles as the running flag, which makes a second Stop(), such as the
    // destructor's, do nothing.
    if (!tick) return;
    tick = nullptr;
    emscripten_cancel_main_loop();
}

void WebRunner::Resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    int w = static_cast<int>(std::lround(cssW * ratio));
    int h = static_cast<int>(std::lround(cssH * ratio));
    if (w <= 0 || h <= 0) return;  // a hidden page: keep the last size
    // Setting a canvas's size clears it even when the numbers are the same, so it is done only on
    // a change.
    if (w != width || h != height) {
        emscripten_set_canvas_element_size(CANVAS, w, h);
        width = w;
        height = h;
    }
    // Updated even when the pixel size is unchanged: 400 CSS pixels at ratio 2 and 320 at 2.5 both
    // give 800, yet pointers scale differently.
    cssWidth = cssW;
    cssHeight = cssH;
}

void WebRunner::ApplyScreen(engine::World& world) {
    Resize();
    // Still zero until the page has first had a visible size; past this point the CSS sizes
    // divided by below are nonzero as well.
    if (width <= 0 || height <= 0) return;
    engine::Screen& screen = world.GetScreen();  // the game's render size stays
    screen.width = width;
    screen.height = height;
    const double sx = width / cssWidth, sy = height / cssHeight;
    const auto left = static_cast<float>(PageSafeInset(3) * sx), right = static_cast<float>(PageSafeInset(1) * sx);
    const auto top = static_cast<float>(PageSafeInset(0) * sy), bottom = static_cast<float>(PageSafeInset(2) * sy);
    // The origin is bottom-left, so the bottom inset is the y. With 800 x 1600 pixels at ratio 2
    // and CSS insets of 40 top and 20 bottom, the area is {0, 40, 800, 1480}.
    screen.safeArea = {left, bottom, static_cast<float>(width) - left - right,
                       static_cast<float>(height) - top - bottom};
}

void WebRunner::DeliverInput(engine::World& world) {
    engine::Input& input = world.GetInput();
    for (const Event& e : events)
        input.QueuePointer(e.type, ToEnginePointer(e.x, e.y, cssWidth, cssHeight, width, height));
    events.clear();
    // PlayerWorld gets first refusal of each press; only those it does not take reach the engine's
    // input.
    for (; pendingBackKeys > 0; pendingBackKeys--)
        if (!PlayerWorld::TakeBackKey(world)) input.QueueBackKey();
}

void WebRunner::Present(engine::World& world) {
    if (width > 0 && height > 0) renderer->Draw(world, width, height);
}

void WebRunner::DrawableSize(int& w, int& h) const {
    w = width;
    h = height;
}

}  // namespace frontend

extern "C" EMSCRIPTEN_KEEPALIVE void outpost_back_key() { frontend::WebRunner::QueueBackKey(); }
