/*
 * Drives the new-troop popup inside a started game scene and checks what one EnableUI call does:
 * name, description, stars, weapon numbers, analytics event, unlock sound and menu badges. The
 * fixture first darkens the badges and drains the recorded events and sounds, so what a test reads
 * afterwards comes from its own calls. Later tests reach the popup through the UI state machine
 * and leave it with the recruit button. Two small tests at the end build their own objects for the
 * refund label and the pointer hint.
 */
#include "game/ui/UINewTroop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "content/combat/WeaponValues.h"
#include "content/units/TroopCatalogue.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/Const.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/Hint.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UIRecycle.h"

namespace game {
namespace {

constexpr double STEP = 0.25;

// The real popup, in the whole scene after start-up.
class NewTroopTest : public screens::ScreenTestWorld {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the frame length is in place
    // when the base set-up runs.
    NewTroopTest() { frame = STEP; }
    void SetUp() override {
        ScreenTestWorld::SetUp();
        // A plain pointer with no share in ownership: it holds only as long as the scene keeps the
        // popup.
        popup = ui->uiNewTroop.Lock().get();
        ASSERT_NE(popup, nullptr);
        // Both badges start dark, so a lit one later must come from EnableUI.
        ui->uiMenu->notifSelectTroop->SetActive(false);
        // The popup's business is to light whatever badge the horde menu holds.
        hordeBadge = world->CreateObject("HordeBadge");
        hordeBadge->SetActive(false);
        ui->uiMenuHorde->notifSelectTroop = hordeBadge;
        // Start-up may leave events and sounds behind. The tests compare whole lists, so one
        // leftover entry would fail them.
        events->Take();
        audio->TakeLines();
    }
    // Counts the stars by their own active flag, each adding 0 or 1. Parents do not matter to that
    // flag, so the count also works while the popup itself is hidden.
    static int ShownStars(const std::vector<engine::Ref<engine::GameObject>>& stars) {
        int n = 0;
        for (auto& s : stars) n += s->ActiveSelf();
        return n;
    }
    bool MenuBadge() const { return ui->uiMenu->notifSelectTroop->ActiveSelf(); }
    bool HordeBadge() const { return hordeBadge->ActiveSelf(); }

    UINewTroop* popup = nullptr;
    std::shared_ptr<engine::GameObject> hordeBadge;
};

struct TroopCase {
    int type, tier;
    bool badge;
};

class NewTroopCaseTest : public NewTroopTest, public ::testing::WithParamInterface<TroopCase> {};

// Calls EnableUI directly, without the state machine, and takes the expected texts and star counts
// from the catalogue, so a change of balance there needs no change here. The event and sound lists
// must match as a whole: a second report or a second clip fails the test as much as a missing one.
TEST_P(NewTroopCaseTest, PresentsTheTroopReportsItAndLightsTheBadge) {
    const TroopCase& c = GetParam();
    const content::TroopEntry& entry = content::TroopCatalogue::Entry(c.type, c.tier);
    popup->EnableUI(c.type, c.tier);

    EXPECT_EQ(popup->name->text, entry.name);
    EXPECT_EQ(popup->desc->text, entry.description);
    EXPECT_EQ(ShownStars(popup->dmgStar), entry.damage);
    EXPECT_EQ(ShownStars(popup->rangeStar), entry.range);
    EXPECT_EQ(ShownStars(popup->rateStar), entry.fireRate);
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics unit_unlock unit_name=" + entry.name});
    const std::string unlock = std::string(Const::SFX_PATH) + AudioManager::SBSFX(static_cast<int>(SFX::UNLOCK));
    EXPECT_EQ(audio->TakeLines([](const std::string& clip) { return clip; }), std::vector<std::string>{unlock});
    EXPECT_EQ(MenuBadge(), c.badge);
    EXPECT_EQ(HordeBadge(), c.badge);
}

// Tier 2 is the one tier that leaves the buy-troop badges alone.
INSTANTIATE_TEST_SUITE_P(Troops, NewTroopCaseTest,
                         ::testing::Values(TroopCase{0, 1, true}, TroopCase{1, 2, false}, TroopCase{2, 3, true},
                                           TroopCase{5, 5, true}, TroopCase{4, 2, false}));

// Beside the stars, each rating gives the weapon's own number and what the tier
// adds to the one before, so tiers whose stars agree still tell what they bring.
TEST_F(NewTroopTest, EachTierShowsTheWeaponsNumbersAndWhatItGained) {
    struct Case {
        int type, tier;
        const char *damage, *range, *rate;
    };
    // The gain is measured against the tier directly below: 24 - 16 gives (+8), not the 14 above
    // tier 1. The rate is in seconds, so a faster weapon carries a minus: 0.80 - 1.00 is -0.20.
    // The last row follows type 0 tier 3 with type 2 tier 5, so the gain cannot come from whatever
    // the popup showed last.
    const Case cases[] = {
        {0, 1, "10", "45", "1.00s"},
        {0, 2, "16 (+6)", "50 (+5)", "0.80s (-0.20)"},
        {0, 3, "24 (+8)", "55 (+5)", "0.65s (-0.15)"},
        {2, 5, "120 (+38)", "110 (+5)", "0.85s (-0.20)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " tier " + std::to_string(c.tier));
        popup->EnableUI(c.type, c.tier);
        EXPECT_EQ(popup->dmgValue->text, c.damage);
        EXPECT_EQ(popup->rangeValue->text, c.range);
        EXPECT_EQ(popup->rateValue->text, c.rate);
    }
    // Types count from 0 and tiers from 1, hence the two loop forms. The remembered text starts
    // empty for each type, so tier 1 only has to show something, and each later tier must differ
    // from its neighbour.
    for (int type = 0; type < content::TroopCatalogue::TYPE_COUNT; type++) {
        std::string before;
        for (int tier = 1; tier <= content::TroopCatalogue::TIER_COUNT; tier++) {
            SCOPED_TRACE(std::to_string(type) + " tier " + std::to_string(tier));
            popup->EnableUI(type, tier);
            const std::string shown = popup->dmgValue->text + popup->rangeValue->text + popup->rateValue->text;
            EXPECT_NE(shown, before) << "a tier shows the same as the one before";
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: "16 (+6)" must begin with "16". The cast drops any fraction of the
            // damage.
            EXPECT_EQ(popup->dmgValue->text.rfind(
                          std::to_string(static_cast<int>(content::WeaponValues::Stats(type, tier).damage)), 0),
                      0u);
            before = shown;
        }
    }
}

TEST_F(NewTroopTest, EveryRatingRowHoldsFiveStars) {
    // Pointers to the three vectors, so the rows are looked at in place and not copied. The size
    // counts the stars whether lit or dark.
    for (auto* row : {&popup->dmgStar, &popup->rangeStar, &popup->rateStar})
        EXPECT_EQ(row->size(), static_cast<size_t>(content::TroopCatalogue::MAX_STARS));
}

TEST_F(NewTroopTest, ASecondTroopKeepsNoStarOfTheFirst) {
    // The order matters: stars lit by the first call would stay on if the second only switched
    // stars on and none off.
    popup->EnableUI(2, 5);  // the longest reach
    popup->EnableUI(5, 1);  // the shortest
    EXPECT_EQ(ShownStars(popup->dmgStar), content::TroopCatalogue::Entry(5, 1).damage);
    EXPECT_EQ(ShownStars(popup->rangeStar), content::TroopCatalogue::Entry(5, 1).range);
    EXPECT_EQ(ShownStars(popup->rateStar), content::TroopCatalogue::Entry(5, 1).fireRate);
}

struct BadTroop {
    int type, tier;
};

class BadTroopTest : public NewTroopTest, public ::testing::WithParamInterface<BadTroop> {};

TEST_P(BadTroopTest, AnUnknownTroopIsLoggedAndShowsNothing) {
    // A valid troop comes first so that there are lit stars to clear; on a fresh popup a count of
    // zero would prove little.
    popup->EnableUI(5, 5);
    // The valid call reported its own unlock, which would spoil the check for no events below.
    events->Take();
    engine::Log::TakeSince();
    popup->EnableUI(GetParam().type, GetParam().tier);
    EXPECT_EQ(ShownStars(popup->dmgStar) + ShownStars(popup->rangeStar) + ShownStars(popup->rateStar), 0);
    EXPECT_TRUE(events->Take().empty());
    auto lines = engine::Log::TakeSince();
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, engine::LogLevel::WARNING);
}

// Each row has one value just outside its range: types run from 0 to 5 and tiers from 1 to 5.
INSTANTIATE_TEST_SUITE_P(Inputs, BadTroopTest,
                         ::testing::Values(BadTroop{6, 1}, BadTroop{-1, 1}, BadTroop{0, 0}, BadTroop{0, 6}));

TEST_F(NewTroopTest, TheNewTroopStateShowsThePopupForItsTroop) {
    // The last two arguments are type and tier, here type 3 at tier 1, the same pair looked up in
    // the catalogue below.
    ui->UIState(UISTATE::NEW_TROOP, 0, 3, 1);
    Steps(2);
    EXPECT_EQ(ui->currState, UISTATE::NEW_TROOP);
    EXPECT_TRUE(ui->newTroop->ActiveInHierarchy());
    EXPECT_EQ(popup->name->text, content::TroopCatalogue::Entry(3, 1).name);
}

TEST_F(NewTroopTest, RecruitReturnsToTheMainMenuAlsoFromHordeMode) {
    // Each round enters the popup from a different menu. The expected state is MENU both times, so
    // recruiting does not simply go back to where the player came from.
    for (UISTATE under : {UISTATE::MENU, UISTATE::MENU_HORDE}) {
        ui->UIState(under);
        Steps(2);
        ui->UIState(UISTATE::NEW_TROOP, 0, 0, 1);
        Steps(2);
        popup->recruit->Click();
        Steps(2);
        EXPECT_EQ(ui->currState, UISTATE::MENU);
        EXPECT_FALSE(ui->newTroop->ActiveInHierarchy());
    }
}

// ---- the sale label and hints ----

TEST(UIRecycleTest, ShowsTheRefundWithAPlusSign) {
    // The label is wired by hand and needs no world. Zero gets the plus sign too.
    auto object = std::make_shared<engine::GameObject>("Recycle");
    auto label = object->AddComponent<engine::Label>();
    auto recycle = object->AddComponent<UIRecycle>();
    recycle->coinText = label;
    recycle->SetText("650");
    EXPECT_EQ(label->text, "+650");
    recycle->SetText("0");
    EXPECT_EQ(label->text, "+0");
}

TEST(HintTest, TheDescriptionShowsOnlyWhileThePointerRestsOnTheObject) {
    PrefsTestFolder folder;
    // Declared after the folder, so it is destroyed first and its data folder outlasts it.
    engine::World world(engine::WorldOptions{.dataFolder = folder.Path()});
    engine::World::Scope scope(world);
    world.AddSystem(engine::World::SystemSlot::UI, std::make_shared<engine::UISystem>(world));
    auto canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    auto target = world.CreateObject("Target", canvas.get());
    target->AddComponent<engine::RectTransform>()->Place({0, 0}, {100, 100}, {200, 200});
    target->AddComponent<engine::Image>();
    auto description = world.CreateObject("Description", canvas.get());
    // Hidden at first, so the first check can pass only if the hint switched it on.
    description->SetActive(false);
    target->AddComponent<Hint>()->description = description;

    using PE = engine::Input::PointerEvent;
    // A queued move takes effect in the next step, so each move is followed by one before the
    // check.
    world.GetInput().QueuePointer(PE::MOVE, {100, 100});
    world.Step(STEP);
    EXPECT_TRUE(description->ActiveSelf());
    world.GetInput().QueuePointer(PE::MOVE, {900, 1500});
    world.Step(STEP);
    EXPECT_FALSE(description->ActiveSelf());
}

}  // namespace
}  // namespace game
