/*
 * Checks the tweens that make UI objects vanish or pop up by scale. Each test starts them on
 * objects in a real world, steps it by whole frames, and reads local scale, active flag and
 * completions. A shrink swells to 1.1 times the size in half of DURATION, then falls to zero over
 * about a full one. A growth rises to 1.1 times the target in one DURATION and settles back in
 * another.
 */
#include "game/ui/AnimationObjectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"

namespace game::Anim {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr double FRAME = 1.0 / 60;
constexpr float DURATION = 0.6f;
const Vec3 ZERO{0, 0, 0};

// Compares the local scale, so a parent's scale has no part in the result. A tolerance of 0
// demands the exact value, as for end states and objects that must stay untouched.
void ExpectScale(const GameObject& o, Vec3 expected, float tolerance = 1e-3f) {
    Vec3 s = o.GetTransform().LocalScale();
    EXPECT_NEAR(s.x, expected.x, tolerance) << o.name;
    EXPECT_NEAR(s.y, expected.y, tolerance) << o.name;
    EXPECT_NEAR(s.z, expected.z, tolerance) << o.name;
}

class AnimationObjectManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<GameObject> Make(const char* name, Vec3 scale, GameObject* parent = nullptr) {
        auto o = world.CreateObject(name, parent);
        o->GetTransform().SetLocalScale(scale);
        return o;
    }
    // Rounds to whole frames, so 0.6 s is 36 steps and 0.54 s is 32, not 32.4. Checks near the end
    // of a tween therefore need a margin of a frame or two.
    void StepSeconds(double seconds) {
        for (long i = std::lround(seconds / FRAME); i > 0; i--) world.Step(FRAME);
    }
    // Settles every tween and completion chain, however the frames fall.
    void Settle() { StepSeconds(3 * DURATION); }
    AnimationObjectManager::Callback Count() {
        return [this] { completions++; };
    }

    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
    int completions = 0;
};

TEST_F(AnimationObjectManagerTest, ShrinkedSwellsThenVanishesAndHides) {
    auto panel = Make("Panel", {2, 2, 2});
    AnimationObjectManager::Shrinked(*panel, DURATION, false, Count());

    StepSeconds(DURATION * 0.5);
    ExpectScale(*panel, {2.2f, 2.2f, 2.2f});
    // The three waits step 18, 32 and 7 frames. After 50 the panel must still be active, after 57
    // it must be gone, which puts the end of the tween between 0.83 and 0.95 s.
    StepSeconds(DURATION * 0.9);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(completions, 0);

    StepSeconds(DURATION * 0.2);
    EXPECT_FALSE(panel->ActiveSelf());
    ExpectScale(*panel, ZERO, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationObjectManagerTest, ShrinkedOnParentRunsPerActiveChildAndTheFirstHidesTheContainer) {
    auto box = Make("Box", {1, 1, 1});
    std::vector<std::shared_ptr<GameObject>> kids = {Make("A", {1, 1, 1}, box.get()), Make("B", {2, 2, 2}, box.get()),
                                                     Make("C", {0.5f, 0.5f, 0.5f}, box.get())};
    auto hidden = Make("Hidden", {1, 1, 1}, box.get());
    hidden->SetActive(false);
    auto grandchild = Make("Grandchild", {1, 1, 1}, kids[0].get());

    std::vector<bool> boxActiveAtCall;
    AnimationObjectManager::Shrinked(*box, DURATION, true, [&] { boxActiveAtCall.push_back(box->ActiveSelf()); });
    Settle();

    // The callback of the first child to finish runs before the box is hidden, so it still sees
    // true; the other two see false. They arrive at all only because the children's tweens keep
    // running under an inactive parent.
    EXPECT_EQ(boxActiveAtCall, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(box->ActiveSelf());
    for (auto& kid : kids) {
        EXPECT_FALSE(kid->ActiveSelf()) << kid->name;
        ExpectScale(*kid, ZERO, 0);
    }
    ExpectScale(*box, {1, 1, 1}, 0);
    ExpectScale(*hidden, {1, 1, 1}, 0);
    ExpectScale(*grandchild, {1, 1, 1}, 0);
}

TEST_F(AnimationObjectManagerTest, ShrinkedSkipsWhatIsAlreadyAtZero) {
    auto flat = Make("Flat", ZERO);
    AnimationObjectManager::Shrinked(*flat, DURATION, false, Count());
    auto box = Make("Box", {1, 1, 1});
    auto flatKid = Make("FlatKid", ZERO, box.get());
    auto kid = Make("Kid", {1, 1, 1}, box.get());
    int boxCompletions = 0;
    AnimationObjectManager::Shrinked(*box, DURATION, true, [&] { boxCompletions++; });
    Settle();

    // An object already at zero gets no completion and is not hidden, so a caller must not wait
    // for the callback here.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(flat->ActiveSelf());
    EXPECT_EQ(boxCompletions, 1);  // only the child that had a size
    EXPECT_TRUE(flatKid->ActiveSelf());
    EXPECT_FALSE(kid->ActiveSelf());
}

TEST_F(AnimationObjectManagerTest, GrowthOvershootsThenSettlesOnTheTarget) {
    auto popup = Make("Popup", {1, 1, 1});
    popup->SetActive(false);
    AnimationObjectManager::Growth(*popup, {2, 2, 2}, DURATION, false, Count());
    EXPECT_TRUE(popup->ActiveSelf());
    // Checked before any frame runs: the call itself activates the popup and drops it to zero, so
    // its old size is not shown first.
    ExpectScale(*popup, ZERO, 0);

    StepSeconds(DURATION);
    ExpectScale(*popup, {2.2f, 2.2f, 2.2f});
    EXPECT_EQ(completions, 0);
    StepSeconds(DURATION + 2 * FRAME);
    ExpectScale(*popup, {2, 2, 2});
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationObjectManagerTest, GrowthOnParentBringsEachChildBackToItsOwnScale) {
    auto box = Make("Box", {1, 1, 1});
    box->SetActive(false);
    auto a = Make("A", {1, 1, 1}, box.get());
    auto b = Make("B", {2, 3, 4}, box.get());
    auto flat = Make("Flat", ZERO, box.get());
    AnimationObjectManager::Growth(*box, {9, 9, 9}, DURATION, true, Count());
    EXPECT_TRUE(box->ActiveSelf());
    ExpectScale(*b, ZERO, 0);

    StepSeconds(DURATION);
    ExpectScale(*b, {2.2f, 3.3f, 4.4f});
    Settle();
    ExpectScale(*box, {1, 1, 1}, 0);  // the target size is not used on a container
    ExpectScale(*a, {1, 1, 1});
    ExpectScale(*b, {2, 3, 4});
    ExpectScale(*flat, ZERO, 0);
    EXPECT_TRUE(flat->ActiveSelf());
    // The flat child counts too, unlike in a shrink, where a child at zero is skipped without a
    // callback.
    EXPECT_EQ(completions, 3);
}

TEST_F(AnimationObjectManagerTest, GrowthFromZeroToZeroDoesNothing) {
    auto flat = Make("Flat", ZERO);
    AnimationObjectManager::Growth(*flat, ZERO, DURATION, false, Count());
    Settle();
    EXPECT_EQ(completions, 0);
    ExpectScale(*flat, ZERO, 0);
}

TEST_F(AnimationObjectManagerTest, NewCallReplacesAnUnfinishedOne) {
    auto panel = Make("Panel", {1, 1, 1});
    int shrinkCompletions = 0;
    AnimationObjectManager::Shrinked(*panel, DURATION, false, [&] { shrinkCompletions++; });
    StepSeconds(DURATION);  // into the shrinking half
    AnimationObjectManager::Growth(*panel, {1, 1, 1}, DURATION, false, Count());
    Settle();
    // The replaced tween is dropped without its callback, and its hiding step must not fire later
    // on the panel that the growth has brought back.
    EXPECT_EQ(shrinkCompletions, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    ExpectScale(*panel, {1, 1, 1});
}

TEST_F(AnimationObjectManagerTest, EmptyCallbackIsFine) {
    auto panel = Make("Panel", {1, 1, 1});
    AnimationObjectManager::Shrinked(*panel, DURATION, false, {});
    auto popup = Make("Popup", {1, 1, 1});
    AnimationObjectManager::Growth(*popup, {1, 1, 1}, DURATION, false, {});
    Settle();
    EXPECT_FALSE(panel->ActiveSelf());
    ExpectScale(*popup, {1, 1, 1});
}

}  // namespace
}  // namespace game::Anim
