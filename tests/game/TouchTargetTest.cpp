#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/ScreenTestWorld.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayHorde.h"
#include "game/ui/UIPause.h"
#include "game/ui/UITopPanel.h"

namespace game::screens {
namespace {

// Phone guidelines ask for targets of at least 44 CSS px both ways and text of
// 11 CSS px; on a 360 x 640 phone the canvas's pixels are CSS pixels.
constexpr float TOUCH_TARGET = 44;
constexpr float SMALLEST_TEXT = 11;

struct Screen {
    const char* name;
    std::function<void(class TouchTargetTest&)> open;
};

class TouchTargetTest : public ScreenTestWorld {
public:
    void SetUp() override { Start({360, 640}); }

    void Open(UISTATE state) {
        Enter(state);
        StepFor(1.5);  // the screen's opening animation is over
    }
    void Round(bool horde) {
        if (horde) gm->SetLevel(30);  // the horde opens at a later level
        Open(horde ? UISTATE::INGAME_HORDE : UISTATE::INGAME);
    }
    UIManager& Ui() { return *ui; }
    void Base() {
        gm->SetTutorialBase(false);
        Open(UISTATE::BASE);
    }
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Click();
        StepFor(1.5);
    }

    // Whether a tap at `at` reaches `widget` (a control under a dialog or leaving is not tapped).
    bool OnTop(const engine::GameObject& widget, engine::Vec2 at) const {
        for (engine::GameObject* o = world->System<engine::UISystem>()->Raycast(at); o; o = o->GetTransform().Parent())
            if (o == &widget) return true;
        return false;
    }

    // Every control a finger can tap on the screen now, smaller than a target either way.
    std::string TooSmall() {
        auto* uiSystem = world->System<engine::UISystem>();
        engine::Canvas* canvas = uiSystem ? uiSystem->FindCanvas() : nullptr;
        if (!canvas) return "no canvas";
        std::ostringstream out;
        auto check = [&](const engine::GameObject& o) {
            const engine::RectTransform* rect = o.ActiveInHierarchy() ? engine::RectTransform::Of(o) : nullptr;
            if (!rect || !OnTop(o, canvas->CanvasToScreen(rect->CanvasRect().Center()))) return;
            const engine::Vec2 size = canvas->CanvasToScreen({rect->CanvasRect().width, rect->CanvasRect().height});
            if (size.x < TOUCH_TARGET || size.y < TOUCH_TARGET)
                out << o.name << " " << static_cast<int>(size.x) << "x" << static_cast<int>(size.y) << "; ";
        };
        for (engine::Button* b : world->FindObjectsOfType<engine::Button>())
            if (b->Enabled() && b->Reacts()) check(b->Owner());
        for (engine::Switch* s : world->FindObjectsOfType<engine::Switch>())
            if (s->Enabled() && s->interactable) check(s->Owner());
        return out.str();
    }

    // Every label shown on the screen now set smaller than the smallest text a phone reads
    // (its set size; the size a caption is drawn at after fitting its box, and the 3D
    // scene's labels, are judged by the front end's DrawnTextTest).
    std::string TooSmallText() {
        engine::Canvas* canvas = world->System<engine::UISystem>()->FindCanvas();
        std::ostringstream out;
        for (engine::Label* label : world->FindObjectsOfType<engine::Label>()) {
            if (!label->Enabled() || !label->Owner().ActiveInHierarchy() || label->text.empty()) continue;
            if (!engine::RectTransform::Of(label->Owner())) continue;  // a label in the 3D scene
            const float px = canvas->CanvasToScreen({0, label->fontSize}).y;
            if (px < SMALLEST_TEXT)
                out << label->Owner().GetTransform().Parent()->name << "/" << label->Owner().name << " " << px << "; ";
        }
        return out.str();
    }
};

TEST_F(TouchTargetTest, EveryControlOnEveryScreenIsAThumbWideAndTallAndItsTextReadable) {
    const std::vector<Screen> screens = {
        {"menu", [](TouchTargetTest& t) { t.Open(UISTATE::MENU); }},
        {"settings", [](TouchTargetTest& t) { t.Press(t.Ui().uiTopPanel->settings.Get()); }},
        {"upgrade", [](TouchTargetTest& t) { t.Open(UISTATE::UPGRADE); }},
        {"recruit", [](TouchTargetTest& t) { t.Open(UISTATE::BUY_TROOP); }},
        {"shop", [](TouchTargetTest& t) { t.Open(UISTATE::SHOP); }},
        {"base", [](TouchTargetTest& t) { t.Open(UISTATE::BASE); }},
        {"base after its tutorial", [](TouchTargetTest& t) { t.Base(); }},
        {"horde menu", [](TouchTargetTest& t) { t.Open(UISTATE::MENU_HORDE); }},
        {"leave", [](TouchTargetTest& t) { t.Open(UISTATE::LEAVE); }},
        {"new troop", [](TouchTargetTest& t) { t.Open(UISTATE::NEW_TROOP); }},
        {"round", [](TouchTargetTest& t) { t.Round(false); }},
        {"pause",
         [](TouchTargetTest& t) {
             t.Round(false);
             t.Press(t.Ui().uiGameplay->pause.Get());
         }},
        {"horde round", [](TouchTargetTest& t) { t.Round(true); }},
        {"horde pause",
         [](TouchTargetTest& t) {
             t.Round(true);
             t.Press(t.Ui().uiGameplayHorde->pause.Get());
         }},
        {"win", [](TouchTargetTest& t) { t.Open(UISTATE::WIN); }},
        {"the top panel with the nuke offered",
         [](TouchTargetTest& t) { t.Ui().uiTopPanel->nuke->Owner().SetActive(true); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open(*this);
        EXPECT_EQ(TooSmall(), "") << screen.name << " in state " << static_cast<int>(ui->currState);
        EXPECT_EQ(TooSmallText(), "") << screen.name;
        // A paused round is resumed, so the dialog covers no later screen.
        if (UIPause* pause = world->FindObjectOfType<UIPause>(); pause && Shown(pause->Owner())) {
            pause->resume->Click();
            StepFor(UIPause::COUNT_DELAY + 3 * UIPause::COUNT_STEP + 1);
        }
        Open(UISTATE::MENU);
    }
}

}  // namespace
}  // namespace game::screens
