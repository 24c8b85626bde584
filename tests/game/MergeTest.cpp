/*
 * Puts troops on the board, drops one on another and checks what becomes of both. Two equal troops
 * below star 2 leave the target one star higher; two at star 2 are replaced by a single troop of
 * the next tier, which opens the new-troop popup if that tier was not reached before. Unequal
 * pairs and top troops stay as they are. Destruction and scaling take frames, so tests step the
 * world before they look at those, while tiles and stars are read at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/BoardWorld.h"
#include "game/core/MDL.h"

namespace game::test {
namespace {

class MergeTest : public BoardWorld {
protected:
    // The log and the sound list are emptied last, so what the load produced does not count in a
    // test.
    void SetUp() override {
        Load(15);
        MDL::isDebugBuild = true;
        engine::Log::TakeSince();
        Sounds();
    }
    // Drops the troop of tile `from` on tile `onto`, as the drop handling does.
    void Merge(int from, int onto) { TroopOn(from)->Upgrade(TileAt(onto), TileAt(from)); }
    // A troop shows one icon more than its star value: star 0 shows one, star 1 shows two.
    int ShownStars(const Character& c) {
        int shown = 0;
        for (auto& icon : c.stars) shown += icon->Owner().ActiveSelf();
        return shown;
    }
    // Takes the lines out of the log while searching, so a second call does not see them again.
    bool Logged(const std::string& text) {
        for (auto& line : engine::Log::TakeSince())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Compares only the start of the name, so a suffix on the spawned object does not matter.
    bool HasChild(const Character& c, const std::string& name) {
        for (auto& child : c.Owner().GetTransform().Children())
            if (child->name.rfind(name, 0) == 0) return true;
        return false;
    }
};

TEST_F(MergeTest, TwoEqualTroopsRaiseTheStar) {
    Character* dragged = Put(0, 0, 1, 0);
    Character* target = Put(5, 0, 1, 0);
    // Watches the dragged object. Its tile is free at once, but the object itself is only expected
    // to be gone a frame later.
    engine::Ref<engine::GameObject> draggedObject(dragged->OwnerShared());
    Merge(0, 5);
    EXPECT_EQ(TroopOn(0), nullptr);
    EXPECT_EQ(TroopOn(5), target);
    EXPECT_EQ(target->Star(), 1);
    EXPECT_EQ(ShownStars(*target), 2);
    EXPECT_EQ(target->gunner->star, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"MERGE"});
    Frames(1);
    EXPECT_FALSE(draggedObject);
    Frames(20);
    EXPECT_TRUE(HasChild(*target, "MergeEffect"));
    EXPECT_EQ(target->Owner().GetTransform().LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(Logged("Not Upgrade"));
}

TEST_F(MergeTest, TwoTroopsAtStarTwoBecomeTheNextTier) {
    // Tier 1 is the highest gunner so far, so the tier 2 made here is new and must raise the
    // record and open the popup.
    gm->SetLatestGunnerType(1);
    Put(0, 0, 1, 2);
    Character* old = Put(5, 0, 1, 2);
    engine::Ref<engine::GameObject> oldObject(old->OwnerShared());
    Merge(0, 5);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"UNLOCK"});
    Character* merged = TroopOn(5);
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, old);
    EXPECT_EQ(TroopOn(0), nullptr);
    Frames(1);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(merged->Owner().name.rfind("Gunner2", 0), 0u) << merged->Owner().name;  // from S001_02
    EXPECT_EQ(merged->Type(), 0);
    EXPECT_EQ(merged->MiniType(), 2);
    EXPECT_EQ(merged->Star(), 0);
    EXPECT_EQ(ShownStars(*merged), 1);
    EXPECT_EQ(gm->LatestGunnerType(), 2);
    // The preview holds five models per troop type, indexed by type * 5 + tier - 1. Type 0 at tier
    // 2 gives 1.
    EXPECT_EQ(ShownPreview(), 0 * 5 + 1);
    Frames(3);
    EXPECT_NE(merged->Owner().GetTransform().LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.5f})) << "it pops in";
    EXPECT_TRUE(HasChild(*merged, "MergeEffect"));
    EXPECT_EQ(ui->currState, UISTATE::NEW_TROOP);
}

TEST_F(MergeTest, ReachingATierAgainOpensNoPopup) {
    // Tier 3 is already on record, so merging two bombers of tier 2 gives the troop but no preview
    // and no screen change.
    gm->SetLatestBomberType(3);
    Put(0, 1, 2, 2);
    Put(5, 1, 2, 2);
    Merge(0, 5);
    ASSERT_NE(TroopOn(5), nullptr);
    EXPECT_EQ(TroopOn(5)->MiniType(), 3);
    EXPECT_EQ(gm->LatestBomberType(), 3);
    EXPECT_EQ(ShownPreview(), -1);
    Frames(3);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
}

struct UnequalCase {
    const char* name;
    int type, tier, star;  // the dragged troop; the target is a Gunner of tier 1 at star 0
};

class UnequalMergeTest : public MergeTest, public ::testing::WithParamInterface<UnequalCase> {};

TEST_P(UnequalMergeTest, ChangesNeitherTroop) {
    const UnequalCase c = GetParam();
    Character* dragged = Put(0, c.type, c.tier, c.star);
    Character* target = Put(5, 0, 1, 0);
    Merge(0, 5);
    Frames(1);
    EXPECT_EQ(TroopOn(0), dragged);
    EXPECT_EQ(TroopOn(5), target);
    EXPECT_EQ(dragged->Star(), c.star);
    EXPECT_EQ(target->Star(), 0);
    EXPECT_TRUE(Logged("Not Upgrade"));
    EXPECT_TRUE(Sounds().empty());
}

// Each case differs from the target in exactly one of star, type and tier, so each comparison is
// tried alone.
INSTANTIATE_TEST_SUITE_P(Pairs, UnequalMergeTest,
                         ::testing::Values(UnequalCase{"OtherStar", 0, 1, 1}, UnequalCase{"OtherType", 1, 1, 0},
                                           UnequalCase{"OtherTier", 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeTest, TopTroopsAreRefusedSilently) {
    // Tier 5 at star 2 has nothing above it. Unlike an unequal pair, this refusal writes no log
    // line.
    gm->SetLatestFlamethrowerType(5);
    Character* dragged = Put(0, 5, 5, 2);
    Character* target = Put(5, 5, 5, 2);
    Merge(0, 5);
    Frames(1);
    EXPECT_EQ(TroopOn(0), dragged);
    EXPECT_EQ(TroopOn(5), target);
    EXPECT_EQ(target->Star(), 2);
    EXPECT_TRUE(engine::Log::TakeSince().empty());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(MergeTest, MoveReparentsTheTroop) {
    Character* troop = Put(0, 3, 1, 0);
    // The destination comes first and the tile being left second, the same order as in Upgrade.
    troop->MoveCharacter(TileAt(9), TileAt(0));
    EXPECT_EQ(TroopOn(9), troop);
    EXPECT_EQ(TroopOn(0), nullptr);
    EXPECT_EQ(troop->Owner().GetTransform().Parent(), &TileAt(9).Owner());
}

TEST(TroopTemplatePath, FollowsTypeNameNumberAndTier) {
    // The number after S is the type plus one, the one after the underscore is the tier: type 3 at
    // tier 4 gives S004_04.
    EXPECT_EQ(Character::TemplatePath(0, 1), "Prefabs/Units/Gunner/S001_01");
    EXPECT_EQ(Character::TemplatePath(3, 4), "Prefabs/Units/Bazooka/S004_04");
    EXPECT_EQ(Character::TemplatePath(5, 5), "Prefabs/Units/Flamethrower/S006_05");
}

TEST_F(MergeTest, TroopTakesItsIdentityFromItsWeapon) {
    // A template whose Character fields disagree with its weapon: the weapon wins on start.
    auto o = world.CreateObject("Odd", &TileAt(2).Owner());
    auto c = o->AddComponent<Character>();
    // Type 0 and tier 1 are set on purpose to clash with the Technician, which stands for type 4
    // and carries tier 4.
    c->SetIdentity(0, 1);
    o->AddComponent<Technician>()->miniType = 4;
    Frames(1);
    EXPECT_EQ(c->Type(), 4);
    EXPECT_EQ(c->MiniType(), 4);
    EXPECT_TRUE(c->technician);
}

TEST_F(MergeTest, PreviewShowsOneModel) {
    preview->SetTroop(2, 3);
    EXPECT_EQ(ShownPreview(), 2 * 5 + 2);
    preview->SetTroop(5, 5);
    // 5 * 5 + 4 = 29 is the last of the thirty models, six types with five tiers each.
    EXPECT_EQ(ShownPreview(), 29);
    preview->SetTroop(1, 9);  // no such tier: all hidden, logged
    EXPECT_EQ(ShownPreview(), -1);
}

}  // namespace
}  // namespace game::test
