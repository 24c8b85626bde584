/*
 * Works the settings card of the started game through its switches and buttons, and checks what
 * reaches the saved data, the audio sources, the haptics service and the render size. A toggle
 * makes its click feedback first and then changes the setting, and several tests rest on that
 * order. Saved values are tested by storing one and starting the game again on the same folder.
 * Recorded sounds and taps are taken out when read, so each check sees just what happened since
 * the last.
 */
#include "game/ui/UISettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "game/core/UserData.h"
#include "game/presentation/ScreenOptimizer.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

class SettingsTest : public ScreenTestWorld {
protected:
    // Looked up afresh on each call, because a relaunch builds a new world and a reference kept
    // from before would dangle.
    UISettings& Settings() { return *ui->uiSettings; }
    engine::Switch& Toggle(int index) { return *Settings().Toggle(index); }
    // Quits as the application quits (the store is flushed) and starts again.
    void Relaunch() {
        // Must come before Start, which destroys this world. Afterwards ui and gm point into the
        // new one.
        world->Quit();
        Start({1080, 1920});
    }
    // Opening the card makes a click of its own, so the records are cleared once it shows and a
    // test sees only its own actions.
    void OpenCard() {
        ui->uiTopPanel->settings->Click();
        ASSERT_TRUE(StepUntil([this] { return Shown(ui->settings); }));
        TakeRecords();
    }
    // Reads the mute flag of the source, which holds even when nothing is playing.
    bool EffectsMuted() const { return AudioManager::Instance()->audioSourceSFX->mute; }
    bool MusicMuted() const { return AudioManager::Instance()->audioSourceBGM->mute; }
};

TEST_F(SettingsTest, ANewSaveStartsWithEverythingOn) {
    for (int i : {UISettings::SOUND_SWITCH, UISettings::VIBRATION_SWITCH, UISettings::MUSIC_SWITCH})
        EXPECT_TRUE(Toggle(i).IsOn()) << "switch " << i;
    EXPECT_FALSE(EffectsMuted());
    EXPECT_FALSE(MusicMuted());
    EXPECT_TRUE(world->Services().haptics->enabled);
}

// One saved setting: the setter that stores it, the switch that must show it after a relaunch, and
// the state expected of the effects, the music and the haptics.
struct SavedOffCase {
    const char* what;
    void (GameManager::*store)(bool);
    int index;
    bool effectsMuted, musicMuted, haptics;
};

class SavedOffTest : public SettingsTest, public ::testing::WithParamInterface<SavedOffCase> {};

// The card's switches start on; the saved off value reaches the game through the switch's change event.
TEST_P(SavedOffTest, ASavedOffValueIsAppliedAtStartWithoutFeedback) {
    const SavedOffCase& c = GetParam();
    (gm->*c.store)(false);
    Relaunch();
    // Just the switch under test may be off; the other two must keep their value across the
    // relaunch.
    for (int i : {UISettings::SOUND_SWITCH, UISettings::VIBRATION_SWITCH, UISettings::MUSIC_SWITCH})
        EXPECT_EQ(Toggle(i).IsOn(), i != c.index) << c.what << ", switch " << i;
    EXPECT_EQ(EffectsMuted(), c.effectsMuted) << c.what;
    EXPECT_EQ(MusicMuted(), c.musicMuted) << c.what;
    EXPECT_EQ(world->Services().haptics->enabled, c.haptics) << c.what;
    EXPECT_EQ(Settings().toggleData[c.index].handleOn->Alpha(), 0) << "the switch shows off";
}

// Each row changes one outcome: sound mutes the effects, vibration disables the haptics and music
// mutes the music, with the other two left as they were.
INSTANTIATE_TEST_SUITE_P(
    Settings, SavedOffTest,
    ::testing::Values(SavedOffCase{"sound", &GameManager::SetSound, UISettings::SOUND_SWITCH, true, false, true},
                      SavedOffCase{"vibration", &GameManager::SetVibrate, UISettings::VIBRATION_SWITCH, false, false,
                                   false},
                      SavedOffCase{"music", &GameManager::SetBGM, UISettings::MUSIC_SWITCH, false, true, true}));

TEST_F(SettingsTest, WithASavedVibrationOffNoButtonVibrates) {
    gm->SetVibrate(false);
    Relaunch();
    // Start has already cleared the records, so whatever is found below comes from this click.
    ui->uiTopPanel->settings->Click();
    Steps(2);
    EXPECT_TRUE(haptics->TakeLines().empty()) << "with vibration off no button vibrates";
}

TEST_F(SettingsTest, VibrationOffGivesOneLastTapAndOnGivesNone) {
    OpenCard();
    Settings().Init();  // a second Init must not wire the switches twice
    Toggle(UISettings::VIBRATION_SWITCH).Toggle();
    // The tap is given while vibration is still on, and exactly once; switches wired twice would
    // react twice.
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
    EXPECT_FALSE(gm->Vibrate());
    // Loaded from the preferences, which shows that the value is stored at the toggle and not
    // first on quitting.
    EXPECT_FALSE(UserData::Load(world->Prefs()).vibrate);
    EXPECT_FALSE(world->Services().haptics->enabled);

    // The click comes before the setting changes, so vibration is still off at that moment and no
    // tap is given.
    Toggle(UISettings::VIBRATION_SWITCH).Toggle();
    EXPECT_TRUE(haptics->TakeLines().empty());
    EXPECT_TRUE(gm->Vibrate());
    EXPECT_TRUE(world->Services().haptics->enabled);
}

TEST_F(SettingsTest, SoundOffMutesTheEffectsAtOnceButNotTheMusic) {
    // Music has to be playing first, or the checks that it goes on would prove nothing.
    AudioManager::Instance()->PlayBGM(true);
    OpenCard();
    Toggle(UISettings::SOUND_SWITCH).Toggle();
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)}) << "the click, then the mute";
    EXPECT_FALSE(gm->Sound());
    EXPECT_TRUE(EffectsMuted());
    // Two more buttons are pressed, one closing the card and one opening it, and neither may leave
    // a sound line.
    Settings().accept->Click();
    ui->uiTopPanel->settings->Click();
    EXPECT_TRUE(audio->TakeLines().empty()) << "later buttons click silently";
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_FALSE(MusicMuted());
}

TEST_F(SettingsTest, MusicOffIsStoredAndSilencesOnlyTheMusic) {
    AudioManager::Instance()->PlayBGM(true);
    OpenCard();
    Toggle(UISettings::MUSIC_SWITCH).Toggle();
    EXPECT_EQ(audio->TakeLines(), (std::vector<std::string>{SoundName(SFX::ACCEPT), "MUSIC STOP"}));
    EXPECT_FALSE(gm->BGM());
    EXPECT_FALSE(UserData::Load(world->Prefs()).BGM);
    // Asked for while music is off: the records below hold just the click, so no music was
    // started.
    AudioManager::Instance()->PlayBGM(true);  // the next round
    Settings().accept->Click();
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)}) << "effects still play";

    // The card was closed by the accept button. Opening it through the UI manager adds no click,
    // so the last check sees the switch alone.
    ui->UIState(UISTATE::SETTINGS);
    Steps(2);
    Toggle(UISettings::MUSIC_SWITCH).Toggle();
    EXPECT_EQ(audio->TakeLines(), (std::vector<std::string>{SoundName(SFX::ACCEPT), "MUSIC START"}));
}

TEST_F(SettingsTest, TheSwitchFadesOnGameTime) {
    OpenCard();
    Toggle(UISettings::SOUND_SWITCH).Toggle();
    // Catches the fade part way, at 0.15 s; by 0.35 s in all it must have ended at exactly 0.
    StepFor(0.15);
    EXPECT_GT(Settings().toggleData[0].backgroundOn->Alpha(), 0);
    EXPECT_LT(Settings().toggleData[0].backgroundOn->Alpha(), 1);
    StepFor(0.2);
    EXPECT_EQ(Settings().toggleData[0].backgroundOn->Alpha(), 0);
    EXPECT_EQ(Settings().toggleData[0].handleOn->Alpha(), 0);
}

TEST_F(SettingsTest, AcceptClosesTheCardOverTheCurrentScreen) {
    OpenCard();
    // The card lies over the menu without becoming the current state, so closing it needs no
    // change of screen.
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    Settings().accept->Click();
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
    EXPECT_FALSE(Shown(ui->settings)) << "hidden at once";
    Steps(2);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    EXPECT_TRUE(Shown(ui->mainMenu));
}

// The placed ScreenOptimizer judges the frame rate once the game has started, and
// the card's quality buttons are its fixed settings: only the render size moves,
// the UI and the pointer keep the screen's own.
TEST_F(SettingsTest, TheScreenOptimizerRunsInTheGameAndTheCardHoldsItsFixedSettings) {
    auto* optimizer = world->FindObjectOfType<ScreenOptimizer>();
    ASSERT_NE(optimizer, nullptr) << "placed in the scene";
    EXPECT_TRUE(optimizer->firstCheck) << "asked to sample once the start-up was over";
    // Enough for the sampling to end, as its clock passes three seconds well within this time. The
    // size must not move even though a decision was made.
    StepFor(3.5);
    EXPECT_TRUE(optimizer->scrn);
    EXPECT_EQ(world->GetScreen().RenderWidth(), 1080) << "sixty frames a second keep the native size";
    OpenCard();
    ASSERT_EQ(Settings().quality.size(), 3u);
    struct Case {
        int button, width, height;
    };
    // Buttons 0, 1 and 2 stand for 100, 75 and 50 %: 1080 x 0.5 = 540 and 1920 x 0.5 = 960. Going
    // from small to full shows that the size can rise again.
    for (const Case& c : {Case{2, 540, 960}, Case{1, 810, 1440}, Case{0, 1080, 1920}}) {
        Settings().quality[c.button]->Click();
        EXPECT_EQ(world->GetScreen().RenderWidth(), c.width) << c.button;
        EXPECT_EQ(world->GetScreen().RenderHeight(), c.height) << c.button;
        EXPECT_EQ(world->GetScreen().width, 1080);
        EXPECT_EQ(world->GetScreen().height, 1920);
    }
    EXPECT_EQ(audio->TakeLines().size(), 3u) << "each tap clicks";
}

// The card shows which quality is in use: the chosen button alone wears the chosen face,
// also when the card opens again on a size set before.
TEST_F(SettingsTest, TheQualityButtonsShowWhichOneIsChosen) {
    OpenCard();
    // Reads the faces in button order as flags, so one comparison finds a missing mark as well as
    // a second one.
    auto chosen = [this] {
        std::vector<bool> faces;
        for (auto& b : Settings().quality) faces.push_back(b->targetGraphic->color == UISettings::CHOSEN_QUALITY);
        return faces;
    };
    EXPECT_EQ(chosen(), (std::vector<bool>{true, false, false})) << "the native size at start";
    for (int button : {2, 1, 0}) {
        Settings().quality[button]->Click();
        std::vector<bool> expected(3, false);
        expected[button] = true;
        EXPECT_EQ(chosen(), expected) << button;
    }
    // The loop ended on the native size, so the middle button differs from the state at start and
    // a card that merely fell back to its default would fail.
    Settings().quality[1]->Click();
    Settings().Accept();
    StepFor(1);
    OpenCard();
    EXPECT_EQ(chosen(), (std::vector<bool>{false, true, false})) << "reopened on 75 %";
}

class SettingsLayoutTest : public SettingsTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Replaces the base SetUp, so the scene is started once, on the screen under test.
    void SetUp() override { Start(GetParam()); }
};

TEST_P(SettingsLayoutTest, EverySwitchAndTheAcceptButtonCanBePressed) {
    ui->UIState(UISTATE::SETTINGS);
    // Lets the card come up before its rectangles are read and rays are cast at it.
    Steps(2);
    // All seven controls go in one call, because overlap is checked between the members of one
    // list. A missing quality button makes at() throw instead of reading past the end.
    ExpectPressable({&Toggle(0).Owner(), &Toggle(1).Owner(), &Toggle(2).Owner(), &Settings().accept->Owner(),
                     &Settings().quality.at(0)->Owner(), &Settings().quality.at(1)->Owner(),
                     &Settings().quality.at(2)->Owner()});
}

// Two upright screens of the same 9:16 shape but different pixel counts, and one on its side,
// where the card has just 1080 pixels of height.
INSTANTIATE_TEST_SUITE_P(Screens, SettingsLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
