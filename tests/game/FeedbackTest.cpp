// The juice of the game: pressed looks, locked notes, hit feedback, shakes,
// "WAVE CLEARED", claim coins and the welcome back. None of it may change a
// rule or a number of the game.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "content/combat/ZombieParts.h"
#include "engine/ui/UISystem.h"
#include "game/board/TroopType.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/combat/Spawnner.h"
#include "game/core/DateStamp.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/CoinFlight.h"
#include "game/presentation/DamageNumbers.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/presentation/HitFeedback.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBuyTroop.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIShop.h"
#include "game/ui/UnlockNote.h"

namespace game::screens {
namespace {

// The wave each note names is the wave the game's own rules open the thing at.
TEST(UnlockNote, CardNotesNameTheWaveTheCardOpensAt) {
    std::array<int, TROOP_TYPE_COUNT> latest{};
    latest.fill(0);  // every type already recruited once
    for (int type = 1; type < TROOP_TYPE_COUNT; type++) {
        SCOPED_TRACE(TroopName(type));
        const int wave = TROOP_UNLOCK_LEVEL[static_cast<size_t>(type)];
        EXPECT_FALSE(UIBuyTroop::OpenCards(wave - 1, latest).shown[static_cast<size_t>(type)]);
        EXPECT_TRUE(UIBuyTroop::OpenCards(wave, latest).shown[static_cast<size_t>(type)]);
        EXPECT_EQ(UnlockNote::ForCard(type, wave - 1), "UNLOCKS AT WAVE " + std::to_string(wave));
        EXPECT_EQ(UnlockNote::ForCard(type + TROOP_TYPE_COUNT * 2, wave - 1), UnlockNote::AtWave(wave))
            << "a higher tier of a type still ahead names the type's wave";
    }
    EXPECT_EQ(UnlockNote::ForCard(3, 9), "RECRUIT ONE TO UNLOCK");
    EXPECT_EQ(UnlockNote::ForCard(6, 1), "MERGE UP TO UNLOCK");
}

class FeedbackTest : public ScreenTestWorld {
protected:
    FeedbackOverlay& Overlay() {
        FeedbackOverlay* overlay = FeedbackOverlay::Find();
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }
    Banner& Note() { return *Overlay().note.Lock(); }
    // A real finger on the centre of `widget`, through the window's pointer path.
    void Tap(const engine::GameObject& widget) {
        auto* uiSystem = world->System<engine::UISystem>();
        engine::Canvas* canvas = uiSystem->FindCanvas();
        const engine::Vec2 at = canvas->CanvasToScreen(engine::RectTransform::Of(widget)->CanvasRect().Center());
        world->GetInput().QueuePointer(engine::Input::PointerEvent::DOWN, at);
        world->GetInput().QueuePointer(engine::Input::PointerEvent::UP, at);
        Steps(3);
    }
    void Restart() { Start({1080, 1920}); }
};

// A tap on a locked menu button says when it opens, and opens nothing.
TEST_F(FeedbackTest, LockedMenuButtonsSayTheirWave) {
    struct Case {
        const char* name;
        int level;
        std::function<engine::Button&()> button;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"horde", 24, [this]() -> engine::Button& { return *ui->uiMenu->horde; }, "UNLOCKS AT WAVE 25"},
        {"base", 16, [this]() -> engine::Button& { return *ui->uiMenu->armyBase[0]; }, "UNLOCKS AT WAVE 17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gm->SetLevel(c.level);
        gm->SetTutorialBase(false);
        ui->uiMenu->EnableUI();
        Steps(2);
        ASSERT_FALSE(c.button().interactable);
        Note().Hide();
        const int money = gm->Money();
        ASSERT_EQ(Unreachable(c.button().Owner()), "");
        Tap(c.button().Owner());
        EXPECT_TRUE(Note().Showing());
        EXPECT_EQ(Note().text->text, c.note);
        EXPECT_EQ(ui->currState, UISTATE::MENU);
        EXPECT_EQ(gm->Money(), money);
        StepFor(FeedbackOverlay::NOTE_SECONDS + 0.1);
        EXPECT_FALSE(Note().Showing()) << "the note goes by itself";

        gm->SetLevel(c.level + 1);
        ui->uiMenu->EnableUI();
        EXPECT_TRUE(c.button().interactable) << "open at the wave the note named";
    }
}

// A tap on a locked recruit card gives its note; an open card covers its slot.
TEST_F(FeedbackTest, LockedRecruitCardsSayHowTheyOpen) {
    Enter(UISTATE::BUY_TROOP);
    UIBuyTroop& screen = *ui->uiBuyTroop.Get();
    ASSERT_EQ(screen.lockedCard.size(), static_cast<size_t>(UIBuyTroop::CARD_COUNT));
    Tap(screen.lockedCard[2]->Owner());  // the sniper, wave 6
    EXPECT_TRUE(Note().Showing());
    EXPECT_EQ(Note().text->text, "UNLOCKS AT WAVE 6");
    EXPECT_EQ(ui->currState, UISTATE::BUY_TROOP);
}

// The welcome back shows only when the start credited time away and money waits.
TEST(WelcomeBack, ShowsOnlyWithEarningsWaiting) {
    struct Case {
        int credit, waiting;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{3600, 18000, true}, {0, 18000, false}, {3600, 0, false}, {-5, 100, false}})
        EXPECT_EQ(FeedbackOverlay::Welcomes(c.credit, c.waiting), c.shown) << c.credit << " " << c.waiting;
    EXPECT_EQ(FeedbackOverlay::WelcomeCaption(18000),
              "<sprite=19> " + SuffixFormat::FormatWithSuffix(18000) + " waiting at your base");
}

TEST_F(FeedbackTest, WelcomeBackAtStartWithOfflineEarnings) {
    Banner& fresh = *Overlay().welcome.Lock();
    EXPECT_FALSE(fresh.Showing()) << "a first start has no base";

    gm->SetUpgradeArmory(1);
    gm->SetOfflineTime(DateStamp::OfflineText(world->Now() - std::chrono::hours(1)));
    world->Prefs().Flush();
    Restart();
    Banner& welcome = *Overlay().welcome.Lock();
    EXPECT_GT(gm->OfflineCredit(), 3500);
    EXPECT_TRUE(welcome.Showing());
    EXPECT_EQ(welcome.text->text, FeedbackOverlay::WELCOME_TEXT);
    EXPECT_EQ(welcome.caption->text, FeedbackOverlay::WelcomeCaption(gm->TotalEarning()));
    EXPECT_EQ(gm->Money(), 200) << "the note pays nothing; the base still holds it";

    gm->SetOfflineTime(DateStamp::OfflineText(world->Now()));
    world->Prefs().Flush();
    Restart();
    EXPECT_LE(gm->OfflineCredit(), 0);
    EXPECT_FALSE(Overlay().welcome.Lock()->Showing()) << "no time away credited";
}

// The claims fly coins; the money is the claim's, paid at once, and the flight adds nothing.
TEST_F(FeedbackTest, ClaimCoinsFlyWithoutChangingMoney) {
    Enter(UISTATE::SHOP);
    const int before = gm->Money();
    Tap(ui->uiShop->buyCurrencies[0]->Owner());
    CoinFlight& coins = *Overlay().coins.Lock();
    EXPECT_TRUE(coins.Flying());
    EXPECT_EQ(gm->Money(), before + UIShop::DAILY_REWARD);
    StepFor(CoinFlight::Duration(static_cast<int>(coins.coins.size())) + 0.1);
    EXPECT_FALSE(coins.Flying());
    EXPECT_EQ(gm->Money(), before + UIShop::DAILY_REWARD);

    gm->SetUpgradeArmory(1);
    gm->SetTutorialBase(false);
    gm->SetIdleTime(100);
    Enter(UISTATE::BASE);
    const int atClaim = gm->Money();
    const int waiting = gm->TotalEarning();
    ASSERT_GE(waiting, 500);
    ui->uiBase->Claim();
    EXPECT_TRUE(coins.Flying());
    StepFor(CoinFlight::Duration(static_cast<int>(coins.coins.size())) + 0.1);
    EXPECT_EQ(gm->Money(), atClaim + waiting);

    gm->SetIdleTime(0);
    ui->uiBase->Claim();  // nothing left: no coins
    EXPECT_FALSE(coins.Flying());
}

// Each coin starts at the source, ends on the target, and the last lands at Duration.
TEST(CoinFlight, CoinsLeaveTheSourceAndLandOnTheTarget) {
    const engine::Vec2 from{100, 200}, to{900, 1800};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(CoinFlight::CoinAt(i, 6, 0, from, to), from);
        const float lands = CoinFlight::HOLD_SECONDS + CoinFlight::FLIGHT_SECONDS + CoinFlight::FLIGHT_STEP * i;
        const engine::Vec2 end = CoinFlight::CoinAt(i, 6, lands, from, to);
        EXPECT_NEAR(end.x, to.x, 1e-3f);
        EXPECT_NEAR(end.y, to.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(CoinFlight::Duration(6), 0.3f + 0.3f + 0.5f);
}

class HitFeedbackTest : public FeedbackTest {
protected:
    Enemy& Zombie(bool boss = false) {
        LevelController& stage = *gm->levelController.Get();
        auto& templates = boss ? stage.boss : stage.Zombies;
        Enemy* enemy = stage.CloneZombie(templates[0], {0, 0, -60});
        EXPECT_NE(enemy, nullptr);
        Steps(1);
        return *enemy;
    }
    DamageNumbers& Numbers() { return *DamageNumbers::Find(); }
};

// A hit shows one number and a flash and then the body's own colour again; the
// killing hit shows a gold number and leaves the die colour; a second shot at a
// falling zombie shows nothing and counts nothing.
TEST_F(HitFeedbackTest, HitsShowNumbersAndFlashesAndCountAsBefore) {
    gm->SetIsGameplay(true);
    Enemy& zombie = Zombie();
    ASSERT_NE(zombie.Owner().GetComponent<HitFeedback>(), nullptr) << "placed on the real template";
    const float health = zombie.Health();
    engine::MeshRenderer& body = *zombie.BodyParts().front().Lock();
    const engine::Color skin = body.color;
    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 7.4f);
    EXPECT_FLOAT_EQ(zombie.Health(), health - 7.4f);
    EXPECT_EQ(Numbers().Active(), 1);
    EXPECT_EQ(Numbers().LabelAt(0)->text, "7");
    EXPECT_TRUE(body.emissive) << "flashed";
    EXPECT_EQ(body.color, skin) << "the colour the blood takes is untouched";
    StepFor(HitFeedback::FLASH_SECONDS + 0.05);
    EXPECT_FALSE(body.emissive) << "lit no more";

    const int kills = gm->TempKill();
    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0e4f);
    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0e4f);
    EXPECT_EQ(gm->TempKill(), kills + 1);
    EXPECT_EQ(Numbers().Active(), 2) << "one number for the kill, none for the shot after it";
    EXPECT_FALSE(body.emissive) << "the dead are not lit";
    EXPECT_EQ(body.color, zombie.dieMaterial);
    StepFor(DamageNumbers::LIFETIME + 0.05);
    EXPECT_EQ(Numbers().Active(), 0);

    Enemy& nuked = Zombie();
    nuked.DieNuke();
    nuked.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 5.0f);  // a shot already on its way
    EXPECT_EQ(Numbers().Active(), 0) << "a hit the zombie ignored shows nothing";
}

// The walk strides and swings, a hit jolts the body back for a moment, and the
// dead sink away with their shadow; none of it moves the zombie itself.
TEST_F(HitFeedbackTest, TheWalkSwingsAHitJoltsAndTheDeadSinkAway) {
    gm->SetIsGameplay(true);
    Enemy& zombie = Zombie();
    engine::Transform& root = zombie.Owner().GetTransform();
    engine::GameObject* body = root.Find("Body");
    engine::GameObject* shadow = root.Find("Shadow");
    ASSERT_TRUE(body && shadow && body->GetTransform().Find("HipL") && body->GetTransform().Find("HipR"));
    auto swing = [&](const char* limb) { return body->GetTransform().Find(limb)->GetTransform().LocalRotation(); };
    bool strode = false;
    for (int i = 0; i < 40 && !strode; i++) {
        Steps(1);
        const engine::Quat left = swing("HipL"), right = swing("HipR");
        // Apart and mirrored: the same angle about X, one forward and one back.
        strode = std::fabs(left.x) > 0.1f && std::fabs(left.x + right.x) < 1e-4f;
    }
    EXPECT_TRUE(strode) << "the legs never swung apart";
    EXPECT_GT(std::fabs(swing("ShoulderL").x), 0) << "the arms swing too";

    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0f);
    Steps(1);
    const HitFeedback& feedback = *zombie.Owner().GetComponent<HitFeedback>();
    EXPECT_GT(feedback.Flinch(), 0.5f);
    EXPECT_LT(body->GetTransform().LocalPosition().z, -0.1f) << "jolted back";
    StepFor(HitFeedback::FLINCH_SECONDS + 0.05);
    EXPECT_EQ(feedback.Flinch(), 0);
    EXPECT_EQ(body->GetTransform().LocalPosition().z, 0) << "walking on";

    const float shadowSize = shadow->GetTransform().LocalScale().x;
    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0e4f);
    StepFor(content::ZombieParts::DIE_SECONDS * 0.9);
    EXPECT_LT(body->GetTransform().LocalPosition().y, -0.5f) << "sunk into the ground";
    EXPECT_LT(shadow->GetTransform().LocalScale().x, shadowSize * 0.5f);
}

// A crowd under fire never takes more than the pool's labels.
TEST_F(HitFeedbackTest, NumbersArePooledAndCapped) {
    gm->SetIsGameplay(true);
    Enemy& zombie = Zombie(true);
    zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0f);  // the pool is made at the first hit
    const size_t objects = world->FindObjectsOfType<engine::Label>(true).size();
    for (int i = 0; i < 500; i++) zombie.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0f);
    EXPECT_EQ(Numbers().Active(), DamageNumbers::POOL_SIZE);
    EXPECT_EQ(world->FindObjectsOfType<engine::Label>(true).size(), objects) << "no label made per hit";
}

// A boss's fall shakes the camera, which then rests exactly where it was.
TEST_F(HitFeedbackTest, ABossDeathShakesTheCameraBackToItsPlace) {
    gm->SetIsGameplay(true);
    engine::Transform& cam = gm->cam.Lock()->Owner().GetTransform();
    const engine::Vec3 rest = cam.Position();
    Enemy& boss = Zombie(true);
    boss.Owner().SendMessage(Enemy::DAMAGE_MESSAGE, 1.0e7f);
    CameraShake& shake = *gm->cam.Lock()->Owner().GetComponent<CameraShake>();
    EXPECT_TRUE(shake.Shaking());
    Steps(3);
    EXPECT_NE(cam.Position(), rest);
    StepFor(CameraShake::BOSS_SECONDS + 0.05);
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(cam.Position(), rest);

    // Moved by something else while shaking: the new place is kept.
    shake.Shake(0.3f, 1);
    Steps(2);
    const engine::Vec3 moved{5, 40, 20};
    cam.SetPosition(moved);
    StepFor(0.4);
    EXPECT_EQ(cam.Position(), moved);
}

// The nuke's blast shakes the camera once the bomb lands; the kills are the nuke's own.
TEST_F(FeedbackTest, TheNukeBlastShakesTheCamera) {
    ui->uiMenu->Play();
    Steps(2);
    CameraShake& shake = *gm->cam.Lock()->Owner().GetComponent<CameraShake>();
    gm->Nuke();
    ASSERT_TRUE(video->OnShow());
    video->Finish(engine::RewardedVideoProvider::OUTCOME::REWARDED);
    Steps(2);
    EXPECT_FALSE(shake.Shaking()) << "the bomb is still falling";
    ASSERT_TRUE(StepUntil([&shake] { return shake.Shaking(); }, 2));
    ASSERT_TRUE(StepUntil([&shake] { return !shake.Shaking(); }, 2));
}

// A won round shows "WAVE CLEARED" in the wait before the win screen, and is gone
// when that screen comes; the reward and the level are the round rules' alone.
TEST_F(FeedbackTest, WaveClearedFillsTheWaitBeforeTheWinScreen) {
    ui->uiMenu->Play();
    Steps(2);
    LevelController& stage = *gm->levelController.Get();
    for (auto& spawner : stage.spawnner)
        if (auto s = spawner.Lock()) s->SetEnabled(false);
    const int level = gm->Level(), money = gm->Money();
    gm->totalZombie = 0;
    gm->SetTempKill(stage.maxSpawn);
    gm->CheckWin();
    Banner& banner = *Overlay().waveCleared.Lock();
    EXPECT_TRUE(banner.Showing());
    EXPECT_EQ(banner.text->text, "WAVE CLEARED");
    StepFor(3.0);
    EXPECT_NE(ui->currState, UISTATE::WIN);
    EXPECT_EQ(gm->Money(), money);
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::WIN; }, 2));
    EXPECT_FALSE(banner.Showing()) << "gone before the win screen";
    Steps(60);
    EXPECT_EQ(gm->Level(), level + 1);
}

}  // namespace
}  // namespace game::screens
