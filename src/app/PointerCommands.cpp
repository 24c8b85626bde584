/*
 * Turns console commands into pointer and back-key events on the world's input queue, then runs
 * frames so the game reacts to them. A command given a path resolves it to a button and asks for a
 * reachable point, which it then clicks or prints; commands given coordinates only parse them and
 * skip that check. Events are queued before the frame that is to take them, and a frame run that
 * answers QUIT ends the command at once. Nothing is kept between commands: all state lives in the
 * console and its world.
 */
#include "app/PointerCommands.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "app/BoardCommands.h"
#include "engine/core/Chars.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

namespace app {
namespace {

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    auto [end, ec] = engine::ParseFloat(text.data(), text.data() + text.size(), value);
    // The whole text must be one finite number. `12px` is refused because parsing stops before the
    // end, and a NaN must not get through because both range comparisons in Hold are false for it.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<engine::Vec2> ParsePoint(std::string_view x, std::string_view y) {
    auto px = ParseNumber(x);
    auto py = ParseNumber(y);
    if (!px || !py) return std::nullopt;
    return engine::Vec2{*px, *py};
}

// The button a path names: the button itself, or an object (or a part of one) that carries it.
engine::Button* ButtonAt(engine::Object* target) {
    if (auto* button = dynamic_cast<engine::Button*>(target)) return button;
    if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object->GetComponent<engine::Button>();
    // A component leads to its button through the object that owns it; without an owner the result
    // is null, which callers report as "not a button".
    if (auto* component = dynamic_cast<engine::Component*>(target))
        if (auto owner = component->OwnerShared()) return owner->GetComponent<engine::Button>();
    return nullptr;
}

bool IsWidget(const engine::GameObject& o) {
    return o.GetComponent<engine::Button>() || o.GetComponent<engine::Switch>() || o.GetComponent<engine::Slider>();
}

// Whether a tap on `hit` lands on `widget`: the hit is the widget or a part of it.
bool BelongsTo(engine::GameObject* hit, const engine::GameObject& widget) {
    for (engine::GameObject* o = hit; o; o = o->GetTransform().Parent()) {
        // Tested before IsWidget, because the wanted widget would itself stop the climb. A label
        // under a button climbs to the button and counts as part of it; a slider nested in that
        // button ends the walk with false.
        if (o == &widget) return true;
        if (IsWidget(*o)) return false;
    }
    return false;
}

// Down, then up on the next frame, as a finger would: the input phase takes one
// transition per frame.
void PressAndRelease(Console& console, engine::Vec2 at) {
    using PE = engine::Input::PointerEvent;
    console.Host().GetWorld().GetInput().QueuePointer(PE::MOVE, at);
    console.Host().GetWorld().GetInput().QueuePointer(PE::DOWN, at);
    // The press gets a frame of its own before the release is queued. If that frame quits, no
    // release follows.
    if (console.RunFrames(1) == Console::FrameRun::QUIT) return;
    console.Host().GetWorld().GetInput().QueuePointer(PE::UP, at);
    console.RunFrames(1);
}

}  // namespace

void PointerCommands::Register(Console& console) {
    console.AddCommand("press", Press);
    console.AddCommand("tap", Tap);
    console.AddCommand("hold", Hold);
    console.AddCommand("key", Key);
    console.AddCommand("where", Where);
}

void PointerCommands::Where(Console& console, std::string_view args) {
    std::vector<std::string_view> words = Console::Words(args);
    engine::World& world = console.Host().GetWorld();
    std::optional<engine::Vec2> at;
    std::string why;
    if (words.size() == 2 && words[0] == "tile") {
        int index = -1;
        auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), index);
        // Trailing characters are refused, so `3x` is an error rather than tile 3. The range of
        // the index is not checked here.
        if (ec != std::errc() || end != words[1].data() + words[1].size())
            return console.Error("where tile needs a tile index");
        engine::World::Scope scope(world);
        BoardCommands::Point point = BoardCommands::TilePoint(world, index);
        at = point.at;
        why = point.why;
    } else if (words.size() == 1) {
        PathOutcome<PathTarget> target = console.Paths().Resolve(args);
        if (!target.Ok()) return console.Error(target.error.message);
        // For a value or method target, `object` is the holder of the member, so without the kind
        // test a path to a button's field would count as the button itself.
        engine::Button* button =
            target.value->kind == PathTarget::Kind::OBJECT ? ButtonAt(target.value->object.get()) : nullptr;
        if (!button) return console.Error("not a button");
        engine::World::Scope scope(world);
        Reach reach = Reachable(world, *button);
        at = reach.point;
        why = reach.why;
    } else {
        return console.Error("where needs a button PATH or tile I");
    }
    if (!at) return console.Error(why);
    // Rounded to whole pixels for the reader, halves away from zero: 10.5 prints as 11. Press uses
    // the unrounded point.
    console.Print(std::to_string(std::lround(at->x)) + " " + std::to_string(std::lround(at->y)));
}

// Checks run from the button's own state to the UI, then the geometry, then the raycast, and the
// first failure gives the reason: a button both hidden and not interactable reports "hidden".
// Later steps depend on earlier ones, as the canvas must exist before the centre can be converted
// to screen pixels.
PointerCommands::Reach PointerCommands::Reachable(engine::World& world, const engine::Button& button) {
    auto owner = button.OwnerShared();
    if (!owner || !owner->ActiveInHierarchy()) return {std::nullopt, "hidden"};
    if (!button.interactable || !button.Enabled()) return {std::nullopt, "not interactable"};
    auto* ui = world.System<engine::UISystem>();
    if (!ui) return {std::nullopt, "no UI input in this run"};
    engine::Canvas* canvas = ui->FindCanvas();
    if (!canvas) return {std::nullopt, "no canvas"};
    auto* raycaster = canvas->Owner().GetComponent<engine::GraphicRaycaster>();
    if (!raycaster || !raycaster->Enabled()) return {std::nullopt, "raycaster off"};
    const engine::RectTransform* rect = engine::RectTransform::Of(*owner);
    if (!rect) return {std::nullopt, "the button has no rect"};
    engine::Vec2 centre = canvas->CanvasToScreen(rect->CanvasRect().Center());
    const engine::Screen& screen = world.GetScreen();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
        centre.y > static_cast<float>(screen.height))
        return {std::nullopt, "off screen"};
    // Only the centre is probed. A button covered at one edge still passes, while one covered at
    // its centre is refused even if the rest of it is visible.
    engine::GameObject* hit = ui->Raycast(centre);
    if (!hit) return {std::nullopt, "nothing takes the pointer at its centre"};
    if (!BelongsTo(hit, *owner)) return {std::nullopt, "covered by " + hit->name};
    return {centre, ""};
}

void PointerCommands::Press(Console& console, std::string_view args) {
    if (args.empty() || Console::Words(args).size() != 1) return console.Error("press needs one PATH");
    PathOutcome<PathTarget> target = console.Paths().Resolve(args);
    if (!target.Ok()) return console.Error(target.error.message);
    engine::Button* button =
        target.value->kind == PathTarget::Kind::OBJECT ? ButtonAt(target.value->object.get()) : nullptr;
    if (!button) return console.Error("not a button");
    engine::World& world = console.Host().GetWorld();
    Reach reach;
    {
        // The scope covers only the reachability check and closes before any frame runs; the
        // result is copied out of it.
        engine::World::Scope scope(world);
        reach = Reachable(world, *button);
    }
    if (!reach.point) return console.Error(reach.why);
    PressAndRelease(console, *reach.point);
    console.Print("ok");
}

void PointerCommands::Tap(Console& console, std::string_view args) {
    std::vector<std::string_view> words = Console::Words(args);
    std::optional<engine::Vec2> at = words.size() == 2 ? ParsePoint(words[0], words[1]) : std::nullopt;
    if (!at) return console.Error("tap needs X Y in screen pixels");
    PressAndRelease(console, *at);
}

void PointerCommands::Hold(Console& console, std::string_view args) {
    using PE = engine::Input::PointerEvent;
    std::vector<std::string_view> words = Console::Words(args);
    std::optional<engine::Vec2> at = words.size() == 3 ? ParsePoint(words[0], words[1]) : std::nullopt;
    std::optional<float> seconds = words.size() == 3 ? ParseNumber(words[2]) : std::nullopt;
    // Zero seconds is accepted. A wrong word count leaves both optionals empty, so it ends in this
    // same message.
    if (!at || !seconds || *seconds < 0) return console.Error("hold needs X Y and a number of seconds");
    if (*seconds > MAX_HOLD_SECONDS)
        return console.Error("hold lasts at most " + std::to_string(static_cast<int>(MAX_HOLD_SECONDS)) + " seconds");
    console.Host().GetWorld().GetInput().QueuePointer(PE::MOVE, *at);
    console.Host().GetWorld().GetInput().QueuePointer(PE::DOWN, *at);
    if (console.RunFrames(1) == Console::FrameRun::QUIT) return;
    // The release lands on the frame that ends the hold, so the pointer is down
    // for S seconds of real time from the frame of the press.
    double frame = console.Host().GetWorld().GetTime().unscaledDeltaTime;
    Console::FrameRun run = console.RunFramesUntil(nullptr, *seconds - frame);
    if (run == Console::FrameRun::QUIT) return;
    // Running out of frames is reported but does not return, so the release below is still sent
    // and the pointer is not left down.
    if (run == Console::FrameRun::OUT_OF_FRAMES)
        console.Error("hold released after " + std::to_string(Console::MAX_FRAMES) + " frames");
    console.Host().GetWorld().GetInput().QueuePointer(PE::UP, *at);
    console.RunFrames(1);
}

void PointerCommands::Key(Console& console, std::string_view args) {
    if (args.empty()) return console.Error("key needs a key name (escape)");
    // The argument is compared whole, so `escape` with another word after it is also unknown.
    if (args != "escape") return console.Error("unknown key '" + std::string(args) + "'");
    console.Host().GetWorld().GetInput().QueueBackKey();
    console.RunFrames(1);
}

}  // namespace app
