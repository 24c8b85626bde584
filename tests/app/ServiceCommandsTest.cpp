/*
 * Drives the console's service commands against the local service backends and compares the text
 * they print. The fixture registers the commands on a Console that writes to a string stream; a
 * test acts on the services through host.Hub(), then passes a command line to Run and reads the
 * answer. Hub() goes to the current world each time, so a reference taken from it must not be used
 * after a restart, which destroys that world.
 */
#include "app/ServiceCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalServices.h"

namespace {
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

// A run with the local services; a restart makes a new world, as a relaunch does.
class ServiceHost final : public app::ConsoleHost {
public:
    explicit ServiceHost(std::filesystem::path folder) : folder(std::move(folder)) { Build(); }
    engine::World& GetWorld() override { return *world; }
    void Frame() override { world->Step(1.0 / 60); }
    void Restart() override {
        world->Quit();
        Build();
    }
    // Differs from Restart in leaving out world->Quit(), so the old world gets no orderly end
    // before it is replaced.
    void Crash() override { Build(); }
    void Quit() override {
        quitting = true;
        world->Quit();
    }
    bool Quitting() const override { return quitting; }
    void ShiftClock(std::chrono::milliseconds) override {}
    void SetClock(engine::Instant) override {}
    engine::ServiceHub& Hub() { return world->Services(); }

private:
    void Build() {
        // Frees the old world before the next one is made, so two worlds never use the same folder
        // at once.
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldOptions{.dataFolder = folder});
        engine::InstallLocalServices(*world);
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
    bool quitting = false;
};

class ServiceCommandsTest : public testing::Test {
protected:
    ServiceCommandsTest() { app::RegisterServiceCommands(console); }
    // Runs one line; returns what it printed.
    std::string Run(const std::string& line) {
        // Drops the text of earlier commands, so the result holds this line's output alone.
        out.str("");
        console.Execute(line);
        return out.str();
    }

    // The order of these members matters: host is built from the folder's path, and console from
    // host and out.
    PrefsTestFolder folder;
    ServiceHost host{folder.Path()};
    std::ostringstream out;
    app::Console console{host, out};
};

TEST_F(ServiceCommandsTest, SoundsNameEffectsByTheirSfxValue) {
    auto& audio = *host.Hub().audio;
    audio.PlayEffect("Audio/SFX/Accept", 1);
    audio.PlayEffect("Audio/SFX/Tank Shot", 1);
    audio.PlayEffect("Audio/SFX/Gunshot_Pistol_Rifle_Sniper", 1);
    audio.PlayMusic("Audio/BGM/BGM", true, 1);
    audio.StartLoop("flame", "Audio/SFX/Flamethrower", 1);
    audio.StopLoop("flame");
    audio.StopMusic();
    audio.PlayEffect("Audio/SFX/NotAnEffect", 1);
    // Known clips print a short name, so "Tank Shot" becomes TANK, while an unknown one prints the
    // last part of its path. The order is that of the calls.
    EXPECT_EQ(Run("sounds"), "ACCEPT\nTANK\nGUN\nMUSIC START\nFLAME START\nFLAME STOP\nMUSIC STOP\nNotAnEffect\n");
    // Asking empties the list, so a second ask prints nothing.
    EXPECT_EQ(Run("sounds"), "");
}

TEST_F(ServiceCommandsTest, EventsAndHapticsPrintWhatWasRecordedSinceTheLastAsk) {
    host.Hub().events->Send({"analytics", "button_click", {{"button_name", "shop"}}});
    host.Hub().events->Send({"attribution", "LEVEL_START", {{"token", "q4n8ls"}}});
    host.Hub().haptics->Vibrate(25);
    // The analytics parameter prints as key=value, the attribution token as its bare value.
    EXPECT_EQ(Run("events"), "analytics button_click button_name=shop\nattribution LEVEL_START q4n8ls\n");
    EXPECT_EQ(Run("haptics"), "tap 25\n");
    EXPECT_EQ(Run("events"), "");
    EXPECT_EQ(Run("haptics"), "");
}

TEST_F(ServiceCommandsTest, AdsSetsTheProviderAndEndsTheVideoOnShow) {
    auto& video = *host.Hub().rewardedVideo;
    EXPECT_EQ(Run("ads notready"), "");
    EXPECT_FALSE(video.IsReady());
    EXPECT_EQ(Run("ads ready"), "");
    EXPECT_TRUE(video.IsReady());
    std::vector<OUTCOME> outcomes;
    video.Show([&](OUTCOME o) { outcomes.push_back(o); });
    EXPECT_EQ(Run("ads reward"), "");
    EXPECT_TRUE(outcomes.empty()) << "the report comes with the next frame";
    Run("frames 1");
    EXPECT_EQ(outcomes, (std::vector<OUTCOME>{OUTCOME::REWARDED}));
    video.Show([&](OUTCOME o) { outcomes.push_back(o); });
    // "ads close" ends the video now on show, while "ads fail" comes before the next Show and
    // decides how that one ends. No frame runs in between, yet both outcomes must arrive, in this
    // order.
    Run("ads close");
    Run("ads fail");
    video.Show([&](OUTCOME o) { outcomes.push_back(o); });
    Run("frames 1");
    EXPECT_EQ(outcomes, (std::vector<OUTCOME>{OUTCOME::REWARDED, OUTCOME::CLOSED, OUTCOME::FAILED}));
    EXPECT_EQ(console.ExitCode(), 0);
}

TEST_F(ServiceCommandsTest, UnusableServiceCommandsPrintAnError) {
    struct Case {
        const char* line;
        const char* printed;
    };
    const Case cases[] = {
        {"ads reward", "error: no video on show\n"},
        {"ads close", "error: no video on show\n"},
        {"ads", "error: ads needs ready, notready, fail, reward or close\n"},
        {"ads later", "error: ads needs ready, notready, fail, reward or close\n"},
        {"events now", "error: events takes no arguments\n"},
        {"sounds 1", "error: sounds takes no arguments\n"},
        {"haptics x", "error: haptics takes no arguments\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
    // The errors also reach the exit code, which stays 0 in the test above, where the commands
    // succeed.
    EXPECT_EQ(console.ExitCode(), 1);
}

TEST_F(ServiceCommandsTest, RunsWithoutLocalBackendsSaySo) {
    // An empty hub has no backends at all, and each command has to say so instead of using one.
    host.Hub() = engine::ServiceHub{};
    EXPECT_EQ(Run("events"), "error: events are not recorded in this run\n");
    EXPECT_EQ(Run("sounds"), "error: sounds are not recorded in this run\n");
    EXPECT_EQ(Run("haptics"), "error: haptics are not recorded in this run\n");
    EXPECT_EQ(Run("ads ready"), "error: no local ad provider in this run\n");
}

TEST_F(ServiceCommandsTest, ARestartKeepsWhatThePreviousRunLeftUnread) {
    // Both lists are read once first, so what is printed later was recorded after this point.
    Run("events");
    Run("sounds");
    host.Hub().events->Send({"analytics", "before", {}});
    host.Hub().audio->PlayEffect("Audio/SFX/Win", 1);
    Run("restart");
    // Hub() is asked again because the restart replaced the world. "before" must still print, and
    // ahead of "after".
    host.Hub().events->Send({"analytics", "after", {}});
    EXPECT_EQ(Run("events"), "analytics before\nanalytics after\n");
    EXPECT_EQ(Run("sounds"), "WIN\n");
    EXPECT_EQ(Run("events"), "");
}

}  // namespace
