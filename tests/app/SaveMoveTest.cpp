// The save carried out of the game and back in through the settings card, on the
// real session: what goes out loads as a store, what comes in is checked as the
// store's loader checks its file, and it replaces the progress only on the
// player's word, in one write, with a new world built on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/PrefsTestFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreFormat.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"
#include "game/ui/UITopPanel.h"

namespace {

namespace fs = std::filesystem;

// A game started on a data folder of its own, on the main menu.
class SavedGame {
public:
    explicit SavedGame(const fs::path& data) : session(Options(data)), data(data) {
        session.Start();
        for (int i = 0; i < 60 * 60 && !session.StartupFinished(); i++) session.Frame();
        EXPECT_TRUE(session.StartupFinished());
        OpenSettings();
    }
    // As the player does, by the top panel's button.
    void OpenSettings() {
        {
            engine::World::Scope scope(World());
            game::UIManager::Instance()->uiTopPanel->settings->Click();
        }
        for (int i = 0; i < 60 && !Settings().Owner().ActiveInHierarchy(); i++) session.Frame();
        EXPECT_TRUE(Settings().Owner().ActiveInHierarchy());
    }
    static app::SessionOptions Options(const fs::path& data) {
        app::SessionOptions options;
        options.dataDir = data;
        options.clockStart = engine::Instant{std::chrono::hours(24 * 20513)};
        return options;
    }
    engine::World& World() { return session.GetWorld(); }
    game::UISettings& Settings() {
        engine::World::Scope scope(World());
        return *game::UIManager::Instance()->uiSettings.Get();
    }
    int Money() {
        engine::World::Scope scope(World());
        return game::GameManager::Instance()->Money();
    }
    void SetMoney(int money) {
        engine::World::Scope scope(World());
        game::GameManager::Instance()->SetMoney(money);
        game::GameManager::Instance()->SaveRecord();
        World().Prefs().Flush();
    }
    // Presses a settings button's handler inside the world, then runs a frame.
    template <class F>
    void Do(F&& action) {
        {
            engine::World::Scope scope(World());
            action(Settings());
        }
        session.Frame();
    }
    bool SheetShown() { return Settings().importSheet.Lock()->ActiveSelf(); }
    std::string Note() { return Settings().saveNote.Lock()->text; }
    fs::path ImportFile() const { return data / engine::SaveTransfer::FILE_NAME; }
    std::string OnDisk() const { return ReadTextFile(data / engine::PreferenceStore::FILE_NAME); }

    app::GameSession session;
    fs::path data;
};

TEST(SaveMoveTest, AnExportedSaveReplacesAnotherGamesProgressOnlyAfterThePlayerSaysSo) {
    PrefsTestFolder folder;
    SavedGame from(folder.Path() / "from");
    from.SetMoney(4321);
    from.Do([](game::UISettings& s) { s.ExportSave(); });
    ASSERT_TRUE(fs::exists(from.ImportFile())) << from.Note();
    EXPECT_NE(from.Note().find(from.ImportFile().string()), std::string::npos) << from.Note();
    const engine::StoreParseResult exported = engine::StoreFormat::Parse(ReadTextFile(from.ImportFile()));
    ASSERT_TRUE(exported.ok) << exported.error;

    SavedGame to(folder.Path() / "to");
    to.SetMoney(17);
    const std::string before = to.OnDisk();
    WriteTextFile(to.ImportFile(), ReadTextFile(from.ImportFile()));
    to.Do([](game::UISettings& s) { s.ImportSave(); });
    ASSERT_TRUE(to.SheetShown()) << to.Note();
    EXPECT_EQ(to.OnDisk(), before) << "nothing is written before the player confirms";

    // Kept: the sheet goes, nothing changes.
    to.Do([](game::UISettings& s) { s.CancelImport(); });
    EXPECT_FALSE(to.SheetShown());
    EXPECT_EQ(to.Money(), 17);
    EXPECT_EQ(to.OnDisk(), before);

    // Replaced: the file on disk is the import at once, and the game starts again on it.
    to.Do([](game::UISettings& s) { s.ImportSave(); });
    ASSERT_TRUE(to.SheetShown());
    const auto oldId = to.World().Id();
    to.Do([](game::UISettings& s) { s.ConfirmImport(); });
    EXPECT_NE(to.World().Id(), oldId) << "a new world on the imported save";
    EXPECT_EQ(engine::StoreFormat::Parse(to.OnDisk()).strings, exported.strings);
    for (int i = 0; i < 60 * 60 && !to.session.StartupFinished(); i++) to.session.Frame();
    EXPECT_EQ(to.Money(), 4321);
    EXPECT_FALSE(to.World().Prefs().Sealed()) << "the new world saves again";
}

TEST(SaveMoveTest, TheOldGameWritesNothingOverTheImportBeforeItsWorldIsGone) {
    PrefsTestFolder folder;
    SavedGame from(folder.Path() / "from");
    from.SetMoney(900);
    from.Do([](game::UISettings& s) { s.ExportSave(); });
    SavedGame to(folder.Path() / "to");
    WriteTextFile(to.ImportFile(), ReadTextFile(from.ImportFile()));
    to.Do([](game::UISettings& s) { s.ImportSave(); });
    ASSERT_TRUE(to.SheetShown());
    {
        engine::World::Scope scope(to.World());
        to.Settings().ConfirmImport();
        // The rest of that frame: the old game saves its own money, as a payout would.
        game::GameManager::Instance()->SetMoney(5);
        game::GameManager::Instance()->SaveRecord();
        to.World().Prefs().Flush();
    }
    to.session.Frame();
    for (int i = 0; i < 60 * 60 && !to.session.StartupFinished(); i++) to.session.Frame();
    EXPECT_EQ(to.Money(), 900);
}

struct RefusedImport {
    std::string name;
    std::string text;
};

std::vector<RefusedImport> RefusedImports() {
    std::vector<RefusedImport> cases = {
        {"oversized", std::string(engine::PreferenceStore::MAX_FILE_BYTES + 1, ' ')},
        {"empty", ""},
        {"another program's JSON", R"({"name":"x","ints":[1,2]})"},
    };
    const fs::path corpus = fs::path(OUTPOST_TEST_DATA) / "hostile_stores";
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) cases.push_back({entry.path().filename().string(), ReadTextFile(entry.path())});
    return cases;
}

TEST(SaveMoveTest, AFileTheStoreWouldRefuseImportsNothingAndSaysWhy) {
    PrefsTestFolder folder;
    SavedGame game(folder.Path() / "game");
    game.SetMoney(250);
    const std::string before = game.OnDisk();
    game.Do([](game::UISettings& s) { s.ImportSave(); });
    EXPECT_FALSE(game.SheetShown());
    EXPECT_NE(game.Note().find("there is no save file at"), std::string::npos) << game.Note();
    for (const RefusedImport& c : RefusedImports()) {
        SCOPED_TRACE(c.name);
        WriteTextFile(game.ImportFile(), c.text);
        game.Do([](game::UISettings& s) { s.ImportSave(); });
        EXPECT_FALSE(game.SheetShown());
        EXPECT_EQ(game.Note().rfind("Nothing imported: ", 0), 0u) << game.Note();
        game.Do([](game::UISettings& s) { s.ConfirmImport(); });  // no sheet: nothing to confirm
        EXPECT_EQ(game.Money(), 250);
        EXPECT_EQ(game.OnDisk(), before);
    }
}

}  // namespace
