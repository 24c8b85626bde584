/*
 * Animates a headline, caption and background by rewriting their font size and alpha each frame
 * from the time since Show. Capture saves the template's values once, Paint scales from those, and
 * Update advances the real-time clock until Hide switches the object off. Updates are paused while
 * nothing shows, so Show has to resume them.
 */
#include "game/presentation/Banner.h"

#include <algorithm>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {
constexpr float POP_FROM = 0.6f;  // of the headline's size
constexpr float POP_OVER = 1.12f;
}  // namespace

void Banner::Reflect(engine::Reflector& r) {
    r.Field("text", text);
    r.Field("caption", caption);
    r.Field("background", background);
    r.Property<bool>("showing", [this] { return Showing(); });
}

// Runs once, before the first Paint: a later capture would take an already scaled size or faded
// alpha as the template's own.
void Banner::Capture() {
    if (captured) return;
    captured = true;
    if (auto t = text.Lock()) {
        fontSize = t->fontSize;
        textAlpha = t->color.a;
    }
    if (auto c = caption.Lock()) captionAlpha = c->color.a;
    if (auto b = background.Lock()) backgroundAlpha = b->color.a;
}

void Banner::Show(const std::string& headline, const std::string& second, float seconds) {
    if (auto t = text.Lock()) t->text = headline;
    if (auto c = caption.Lock()) c->text = second;
    Capture();
    shown = 0;
    // At least 0.6 s, so that the pop has ended before the fade starts.
    length = std::max(seconds, POP_SECONDS + FADE_SECONDS);
    Owner().SetActive(true);
    // Painted at once so the first frame doesn't show the values left by the previous run.
    Paint();
    ResumeUpdates();
}

void Banner::Hide() {
    length = 0;
    Owner().SetActive(false);
}

bool Banner::Showing() const { return length > 0 && Owner().ActiveInHierarchy(); }

void Banner::Update() {
    if (!Showing()) {
        PauseUpdates();
        return;
    }
    shown += GetWorld().GetTime().unscaledDeltaTime;
    if (shown >= length) {
        Hide();
        PauseUpdates();
        return;
    }
    Paint();
}

void Banner::Paint() {
    // Out of nothing to a little too big and back, then a fade at the end.
    float scale = 1;
    if (shown < POP_SECONDS) {
        const float t = shown / POP_SECONDS;
        // Grows for the first 60% of the pop, then settles: t = 0.3 gives 0.86, t = 0.6 gives
        // 1.12, t = 1 gives 1.
        scale =
            t < 0.6f ? POP_FROM + (POP_OVER - POP_FROM) * (t / 0.6f) : POP_OVER + (1 - POP_OVER) * ((t - 0.6f) / 0.4f);
    }
    const float fade = std::clamp((length - shown) / FADE_SECONDS, 0.0f, 1.0f);
    if (auto t = text.Lock()) {
        t->fontSize = fontSize * scale;
        t->color.a = textAlpha * fade;
    }
    if (auto c = caption.Lock()) c->color.a = captionAlpha * fade;
    if (auto b = background.Lock()) b->color.a = backgroundAlpha * fade;
}

}  // namespace game
