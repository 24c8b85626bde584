/*
 * Checks how the UI widgets hold, clamp, announce and describe their values, both through direct
 * calls and through the text a console would use. The fixture gives a test its own World with one
 * object, and the tests add components to that object or to further ones they create. For the
 * console path, a table asks a component to reflect itself, keeps the getters and setters it is
 * handed, and converts between text and values on later reads and writes. Those writes act on the
 * live component, so a test can write by name and then look at the widget itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// The console's view of a component: its reflected members by name, as text.
class MemberTable final : public Reflector {
public:
    // Reflect calls back into Member, so the table is full once the constructor returns. The class
    // is final and its map already exists when the body runs, which makes handing out this here
    // work.
    explicit MemberTable(Object& object) { object.Reflect(*this); }
    // An unknown name gives a marker text, so a misspelt member fails the comparison instead of
    // ending the test run.
    std::string Get(const std::string& name) const {
        auto it = members.find(name);
        return it == members.end() ? "<missing>" : ValueToText(it->second.first());
    }
    // Returns false for an unknown name, a member with no setter, text that does not parse, or a
    // value the setter itself refuses. The current value is read first because it is what tells
    // the parser which kind of value the text should become.
    bool Set(const std::string& name, const std::string& text) {
        auto it = members.find(name);
        if (it == members.end() || !it->second.second) return false;
        auto value = ValueFromText(it->second.first(), text);
        return value && it->second.second(*value);
    }
    // A second member of the same name would replace the first.
    void Member(std::string_view name, Getter get, Setter set) override {
        members[std::string(name)] = {std::move(get), std::move(set)};
    }
    // References, lists and methods are dropped, so asking for one by name gives the missing
    // marker.
    void Reference(std::string_view, RefBase&) override {}
    void ReferenceList(std::string_view, size_t, ElementRef) override {}
    void ValueList(std::string_view, size_t, std::function<Value(size_t)>,
                   std::function<bool(size_t, const Value&)>) override {}
    void Method(std::string_view, std::function<void()>) override {}

private:
    // The setter may be empty, so Set tests it before calling.
    std::map<std::string, std::pair<Getter, Setter>> members;
};

class WidgetTest : public ::testing::Test {
protected:
    // Order matters: the world takes the folder's path and the object comes from the world.
    // Destruction runs the other way, so the folder goes last.
    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    std::shared_ptr<GameObject> object = world.CreateObject("widget");
};

// In the expected runs a sprite of -1 marks plain text, while an icon run has empty text and its
// sprite number.
struct RunsCase {
    std::string text;
    std::vector<Label::Run> runs;
};

TEST(LabelRuns, SpriteTagsBecomeIconsAndBrokenTagsStayText) {
    // A tag counts only with plain digits up to the closing bracket. A missing, signed, mixed or
    // too large number leaves the whole tag as text, and 99999999999 is more than a 32-bit int
    // holds. Spaces around a tag survive: "a <sprite=0> b" gives "a ", icon 0 and " b".
    const std::vector<RunsCase> cases = {
        {"", {}},
        {"Buy 200<sprite=19>", {{"Buy 200", -1}, {"", 19}}},
        {"<sprite=19>500", {{"", 19}, {"500", -1}}},
        {"<sprite=1><sprite=2>", {{"", 1}, {"", 2}}},
        {"a <sprite=0> b", {{"a ", -1}, {"", 0}, {" b", -1}}},
        {"<sprite=>x", {{"<sprite=>x", -1}}},
        {"<sprite=19", {{"<sprite=19", -1}}},
        {"<sprite=1a>", {{"<sprite=1a>", -1}}},
        {"<sprite=-1>", {{"<sprite=-1>", -1}}},
        {"<sprite=99999999999>", {{"<sprite=99999999999>", -1}}},
        {"<b>5</b><sprite=3>", {{"<b>5</b>", -1}, {"", 3}}},
        {"<<sprite=4>", {{"<", -1}, {"", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = Label::ParseRuns(c.text);
        // Must stop the test on a mismatch, as the loop below indexes both lists with one counter.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); i++) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].sprite, c.runs[i].sprite);
        }
    }
}

TEST_F(WidgetTest, SwitchFiresOnlyWhenTheValueChanges) {
    auto toggle = object->AddComponent<Switch>();
    auto check = world.CreateObject("check", object.get());
    toggle->onGraphic = check;
    std::vector<bool> changes;
    toggle->AddListener([&](bool on) { changes.push_back(on); });

    toggle->SetIsOn(true);  // already on
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->ActiveSelf());
    // The mark follows the value here too; only the listeners are passed over.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->ActiveSelf());
    toggle->Toggle();
    // One false comes from the first SetIsOn(false) and one from Toggle. The repeated calls and
    // the silent change add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(WidgetTest, SwitchShowsItsValueOnceCreated) {
    auto holder = world.CreateObject("holder");
    // Inactive before the switch is added, so the switch is set up only on activation, after its
    // graphic has been assigned.
    holder->SetActive(false);
    auto toggle = holder->AddComponent<Switch>();
    auto check = world.CreateObject("check", holder.get());
    // Turned off by hand, so only the switch can have turned it on by the end.
    check->SetActive(false);
    toggle->onGraphic = check;
    holder->SetActive(true);  // first activation: the switch is on, so its mark shows
    EXPECT_TRUE(check->ActiveSelf());
}

struct SliderCase {
    float minValue, maxValue, input, value, normalized;
};

TEST_F(WidgetTest, SliderClampsItsValueAndDrivesTheFill) {
    // In 10..20 an input of 15 is halfway, so it normalizes to 0.5, while 0 is raised to 10. An
    // empty range such as 5..5 normalizes to 0 rather than dividing by zero, and NAN ends at 0.
    // One slider serves all the cases, and each expected value differs from the one before, so
    // each step after the first is a real change.
    const std::vector<SliderCase> cases = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 1, 1},     {0, 1, -3, 0, 0}, {10, 20, 15, 15, 0.5f},
        {10, 20, 0, 10, 0},          {-1, 1, 0, 0, 0.5f}, {5, 5, 7, 5, 0},  {0, 1, NAN, 0, 0},
    };
    auto slider = object->AddComponent<Slider>();
    auto fill = world.CreateObject("fill", object.get())->AddComponent<Image>();
    slider->fill = fill;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minValue) + ".." + std::to_string(c.maxValue) + " <- " + std::to_string(c.input));
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.normalized);
        // The fill takes the normalized value, not the raw one.
        EXPECT_FLOAT_EQ(fill->fillAmount, c.normalized);
    }
}

TEST_F(WidgetTest, SliderListenersHearOnlyChanges) {
    auto slider = object->AddComponent<Slider>();
    std::vector<float> changes;
    slider->AddListener([&](float v) { changes.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(4);  // clamps to 1
    slider->SetValue(7);  // still 1
    // The comparison with the held value comes after clamping: 4 becomes 1 and is announced, then
    // 7 also becomes 1 and is not.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));
}

TEST_F(WidgetTest, ButtonListenersMayRebindWhileClicked) {
    auto button = object->AddComponent<Button>();
    int first = 0, second = 0;
    // The listener clears the list it is being called from and adds another. The new one must wait
    // for the next click: if the first click also ran it, second would end at 2.
    button->AddListener([&] {
        first++;
        button->RemoveAllListeners();
        button->AddListener([&] { second++; });
    });
    button->Click();
    button->Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTest, ConsoleTextOfEachWidget) {
    auto parent = world.CreateObject("screen");
    auto holder = world.CreateObject("holder", parent.get());
    auto button = holder->AddComponent<Button>();
    auto toggle = holder->AddComponent<Switch>();
    auto label = holder->AddComponent<Label>();
    auto image = holder->AddComponent<Image>();
    auto slider = holder->AddComponent<Slider>();
    label->text = "Buy 200<sprite=19>";
    slider->SetValue(0.25f);

    struct Case {
        std::string name;
        std::function<void()> setup;
        std::string button, toggle, image;
    };
    // Being hidden adds a word to the button's text and changes the image's, but leaves the
    // switch's alone. The button reports its own flag and its visibility separately, so both can
    // show at once.
    const std::vector<Case> cases = {
        {"shown", [] {}, "interactable", "on", "shown"},
        {"disabled", [&] { button->interactable = false; }, "disabled", "on", "shown"},
        {"hidden by its parent", [&] { parent->SetActive(false); }, "interactable hidden", "on", "hidden"},
        {"disabled and hidden",
         [&] {
             button->interactable = false;
             holder->SetActive(false);
         },
         "disabled hidden", "on", "hidden"},
        {"switched off", [&] { toggle->SetIsOn(false); }, "interactable", "off", "shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The widgets are shared by the cases, so each starts from a full reset; otherwise the
        // hidden parent would carry over into the next one.
        parent->SetActive(true);
        holder->SetActive(true);
        button->interactable = true;
        toggle->SetIsOn(true);
        c.setup();
        EXPECT_EQ(button->ConsoleText(), c.button);
        EXPECT_EQ(toggle->ConsoleText(), c.toggle);
        EXPECT_EQ(image->ConsoleText(), c.image);
        // The label gives its raw text, tag included, even while hidden.
        EXPECT_EQ(label->ConsoleText(), "Buy 200<sprite=19>");
        EXPECT_EQ(slider->ConsoleText(), "0.25");
    }
}

TEST_F(WidgetTest, ConsoleReadsAndSetsWidgetsThroughTheirSetters) {
    auto toggle = object->AddComponent<Switch>();
    int changes = 0;
    toggle->AddListener([&](bool) { changes++; });
    MemberTable switchMembers(*toggle);
    EXPECT_EQ(switchMembers.Get("isOn"), "true");
    EXPECT_TRUE(switchMembers.Set("isOn", "false"));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes, 1) << "setting through the console fires the change event";
    EXPECT_FALSE(switchMembers.Set("isOn", "maybe"));

    auto slider = object->AddComponent<Slider>();
    MemberTable sliderMembers(*slider);
    // A value out of range is accepted and clamped, so Set succeeds and the read gives 1, not 3.
    EXPECT_TRUE(sliderMembers.Set("value", "3"));
    EXPECT_EQ(sliderMembers.Get("value"), "1");

    auto image = object->AddComponent<Image>();
    MemberTable imageMembers(*image);
    EXPECT_TRUE(imageMembers.Set("alpha", "0.5"));
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_TRUE(imageMembers.Set("fillAmount", "1.5"));
    EXPECT_EQ(imageMembers.Get("fillAmount"), "1");
    // Enum members are written by the name of their value.
    EXPECT_TRUE(imageMembers.Set("fillMethod", "VERTICAL"));
    EXPECT_EQ(image->fillMethod, FILL_METHOD::VERTICAL);
    EXPECT_TRUE(imageMembers.Set("sprite", "coin"));
    EXPECT_EQ(image->sprite, "coin");

    auto button = object->AddComponent<Button>();
    MemberTable buttonMembers(*button);
    EXPECT_TRUE(buttonMembers.Set("interactable", "false"));
    EXPECT_EQ(button->ConsoleText(), "disabled");

    auto label = object->AddComponent<Label>();
    MemberTable labelMembers(*label);
    EXPECT_TRUE(labelMembers.Set("text", "Wave 3"));
    EXPECT_EQ(label->ConsoleText(), "Wave 3");
}

}  // namespace
