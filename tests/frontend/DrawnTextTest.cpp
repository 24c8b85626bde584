#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "frontend/CameraView.h"
#include "frontend/SceneCollector.h"
#include "frontend/TextCache.h"
#include "frontend/TextLayout.h"
#include "frontend/UiDrawList.h"
#include "game/ScreenTestWorld.h"

namespace game::screens {
namespace {

// Phone guidelines ask for text of at least 11 CSS px; on a 360 x 640 phone the
// canvas's pixels are CSS pixels. The label's set size is not what a player sees:
// a caption too wide for its box shrinks to fit, and a label in the 3D scene is as
// large as its distance from the camera makes it.
constexpr float SMALLEST_TEXT = 11;

struct Screen {
    const char* name;
    std::function<void(class DrawnTextTest&)> open;
};

class DrawnTextTest : public ScreenTestWorld {
public:
    void SetUp() override { Start({360, 640}); }

    void Open(UISTATE state) {
        Enter(state);
        StepFor(1.5);  // the screen's opening animation is over
    }
    bool FontAvailable() const { return text.Available(); }

    // Every canvas text drawn under the smallest readable size, as the painter fits it.
    std::string TooSmallOnCanvas() {
        std::ostringstream out;
        for (const frontend::UiCommand& cmd : frontend::UiDrawList::Build(*world)) {
            if (cmd.kind != frontend::UiCommand::KIND::LABEL || cmd.text.empty() || cmd.color.a <= 0) continue;
            const frontend::TextStyle style{cmd.pixelSize, cmd.alignment, cmd.pixels.width};
            const int drawn = frontend::TextLayout::Fit(
                                  engine::Label::ParseRuns(cmd.text), style, cmd.pixels.height,
                                  [&](const std::string& s, int size) { return text.Measure(s, size, cmd.bold); })
                                  .pixelSize;
            if (static_cast<float>(drawn) < SMALLEST_TEXT) out << "\"" << cmd.text << "\" " << drawn << "; ";
        }
        return out.str();
    }

    // Every label shown in the 3D scene whose letters the scene's camera draws too small.
    std::string TooSmallInScene() {
        const engine::Camera* camera = frontend::SceneCollector::FindCamera(*world);
        if (!camera) return "no camera";
        const frontend::CameraView view(frontend::CameraView::PoseOf(*camera), world->GetScreen().width,
                                        world->GetScreen().height);
        std::ostringstream out;
        for (engine::Label* label : world->FindObjectsOfType<engine::Label>()) {
            if (!label->Enabled() || !label->Owner().ActiveInHierarchy() || label->text.empty()) continue;
            if (engine::RectTransform::Of(label->Owner())) continue;  // a canvas label
            const engine::Transform& t = label->Owner().GetTransform();
            auto seen = view.Project(t.Position());
            if (!seen) continue;
            const float px = label->fontSize * std::fabs(t.LossyScale().y) * view.PixelsPerUnit(seen->viewDepth);
            if (px < SMALLEST_TEXT) out << "\"" << label->text << "\" " << px << "; ";
        }
        return out.str();
    }

private:
    frontend::TextCache text;
};

TEST_F(DrawnTextTest, TextAsDrawnOnAPhoneIsReadable) {
    if (!FontAvailable()) GTEST_SKIP() << "no font file (fonts-dejavu-core): text is neither drawn nor measured";
    const std::vector<Screen> screens = {
        {"menu", [](DrawnTextTest& t) { t.Open(UISTATE::MENU); }},
        {"upgrade", [](DrawnTextTest& t) { t.Open(UISTATE::UPGRADE); }},
        {"recruit", [](DrawnTextTest& t) { t.Open(UISTATE::BUY_TROOP); }},
        {"shop", [](DrawnTextTest& t) { t.Open(UISTATE::SHOP); }},
        {"base", [](DrawnTextTest& t) { t.Open(UISTATE::BASE); }},
        {"horde menu", [](DrawnTextTest& t) { t.Open(UISTATE::MENU_HORDE); }},
        {"new troop", [](DrawnTextTest& t) { t.Open(UISTATE::NEW_TROOP); }},
        {"round", [](DrawnTextTest& t) { t.Open(UISTATE::INGAME); }},
        {"win", [](DrawnTextTest& t) { t.Open(UISTATE::WIN); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open(*this);
        EXPECT_EQ(TooSmallOnCanvas(), "") << screen.name;
        EXPECT_EQ(TooSmallInScene(), "") << screen.name;
        Open(UISTATE::MENU);
    }
}

}  // namespace
}  // namespace game::screens
