#include "frontend/VideoCard.h"

#include <gtest/gtest.h>

#include "engine/services/LocalRewardedVideo.h"
#include "frontend/PlayerWorld.h"
#include "game/ScreenTestWorld.h"

namespace frontend {
namespace {

using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

// The whole game started as a player starts it, with the window's card installed.
class VideoCardTest : public game::screens::ScreenTestWorld {
protected:
    void SetUp() override {
        ScreenTestWorld::SetUp();
        VideoCard::Install(*world);
        card = world->System<VideoCard>();
        // GoogleTest skips the test body after a fatal failure in SetUp, so the tests use card
        // without a null check.
        ASSERT_NE(card, nullptr);
    }
    // Shows a video as the game does, and keeps what the provider reports.
    void ShowVideo() {
        video->Show([this](OUTCOME o) { outcome = o; });
        Steps(1);
        ASSERT_TRUE(card->Showing());
    }
    // False both when the card's object is gone and when it exists but is inactive.
    bool CardShown() const { return card->Card().Lock() && card->Card().Lock()->ActiveInHierarchy(); }
    VideoCard* card = nullptr;
    // Stays empty until the provider calls back, which tells "no outcome yet" from any real
    // outcome.
    std::optional<OUTCOME> outcome;
};

TEST_F(VideoCardTest, TheCountRunsOutToTheRewardWhileTheGameStandsStill) {
    ShowVideo();
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(world->GetTime().timeScale, 0) << "the video covers the game";
    const double gameTime = world->GetTime().time;
    EXPECT_EQ(card->Count().Lock()->text, "5");
    // Leaves about 1.5 seconds, which the card rounds up to 2; the 1.6 seconds stepped later pass
    // the end by about 0.1.
    StepFor(VideoCard::SECONDS - 1.5);
    EXPECT_EQ(card->Count().Lock()->text, "2");
    EXPECT_FALSE(outcome.has_value()) << "no reward before the count ends";
    EXPECT_EQ(world->GetTime().time, gameTime);
    StepFor(1.6);
    EXPECT_EQ(outcome, OUTCOME::REWARDED);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(world->GetTime().timeScale, 1);
}

TEST_F(VideoCardTest, TheCloseButtonEndsItWithNoReward) {
    ShowVideo();
    EXPECT_EQ(Unreachable(card->CloseButton().Lock()->Owner()), "") << "a finger can reach it";
    card->CloseButton().Lock()->Click();
    Steps(2);
    EXPECT_EQ(outcome, OUTCOME::CLOSED);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(world->GetTime().timeScale, 1);
    // Steps beyond the full length of the count, so a countdown still running behind the closed
    // card would change the outcome here.
    StepFor(VideoCard::SECONDS + 1);
    EXPECT_EQ(outcome, OUTCOME::CLOSED) << "a closed video never pays later";
}

TEST_F(VideoCardTest, TheConsolesWordsStillDecideAndTheCardFollows) {
    ShowVideo();
    ASSERT_TRUE(video->Finish(OUTCOME::CLOSED));  // `ads close`
    Steps(2);
    EXPECT_FALSE(card->Showing());
    EXPECT_EQ(outcome, OUTCOME::CLOSED);
    EXPECT_EQ(world->GetTime().timeScale, 1);
    video->SetMode(engine::LocalRewardedVideo::MODE::FAIL);  // `ads fail`: no card, the show fails
    video->Show([this](OUTCOME o) { outcome = o; });
    Steps(2);
    EXPECT_FALSE(card->Showing());
    EXPECT_EQ(outcome, OUTCOME::FAILED);
}

TEST_F(VideoCardTest, APauseTheGameSetMeanwhileIsKept) {
    ShowVideo();
    card->Close();
    EXPECT_EQ(world->GetTime().timeScale, 1);
    // Three different scales tell the results apart: putting back the scale from before the video
    // would leave 0.5, a plain reset would leave 1, and only an untouched clock leaves 0.25.
    world->GetTime().timeScale = 0.5f;
    ShowVideo();
    world->GetTime().timeScale = 0.25f;  // something else took charge of the clock
    card->Close();
    EXPECT_EQ(world->GetTime().timeScale, 0.25f);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// Every front end builds its player's world through PlayerWorld: the card comes with
// it, and the back key closes a video on show instead of reaching the game.
class PlayerWorldTest : public game::screens::ScreenTestWorld {};

TEST_F(PlayerWorldTest, ThePlayersWorldGetsTheCardAndItsBackKeyClosesAVideo) {
    PlayerWorld::Setup(*world, nullptr, nullptr);
    VideoCard* card = world->System<VideoCard>();
    ASSERT_NE(card, nullptr) << "without it a video never ends";
    EXPECT_NE(world->Services().saveTransfer, nullptr) << "the local save file stays when none is given";
    EXPECT_FALSE(PlayerWorld::TakeBackKey(*world)) << "no video: the game has the key";
    std::optional<OUTCOME> outcome;
    video->Show([&outcome](OUTCOME o) { outcome = o; });
    Steps(1);
    ASSERT_TRUE(card->Showing());
    EXPECT_TRUE(PlayerWorld::TakeBackKey(*world));
    Steps(1);
    EXPECT_EQ(outcome, OUTCOME::CLOSED);
}

}  // namespace
}  // namespace frontend
