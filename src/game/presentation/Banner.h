#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

// A short message on the canvas: it pops in, stays for a while and fades out,
// then hides itself. It takes no input, so it never blocks a tap.
class Banner : public engine::Behaviour<Banner> {
public:
    static constexpr const char* TYPE_NAME = "Banner";
    static constexpr float POP_SECONDS = 0.25f;
    static constexpr float FADE_SECONDS = 0.35f;

    engine::Ref<engine::Label> text;     // the headline; its size pops
    engine::Ref<engine::Label> caption;  // an optional second line
    engine::Ref<engine::Image> background;

    // Shows `headline` (and `second`, when there is a caption label) for
    // `seconds` of real time; a new call restarts the banner with the new text.
    void Show(const std::string& headline, const std::string& second, float seconds);
    void Hide();
    bool Showing() const;

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    // The template's own size and alphas, which the animation scales.
    void Capture();
    void Paint();
    bool captured = false;
    float shown = 0;  // real seconds since Show
    float length = 0;
    float fontSize = 0;  // the headline's own size
    float textAlpha = 1, captionAlpha = 1, backgroundAlpha = 1;
};

}  // namespace game
