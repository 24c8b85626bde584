// Each action that changes money with something else writes both in one flush. The
// backup the store keeps is the file as it was before the last flush, so after one
// action it must equal the file from before the action: a second flush inside the
// action would leave a half-done state there, which a kill between them would keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ScreenTestWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/UserData.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBaseIsland.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIUpgrade.h"

namespace game {
namespace {

using screens::ScreenTestWorld;
namespace fs = std::filesystem;

class OneFlushTest : public ScreenTestWorld {
protected:
    // The record in `file`, read as a new run would read it.
    UserData RecordIn(const fs::path& file) {
        PrefsTestFolder copy;
        fs::copy_file(file, copy.Path() / engine::PreferenceStore::FILE_NAME);
        engine::PreferenceStore store(copy.Path());
        return UserData::Load(store);
    }
    fs::path Main() const { return world->Prefs().FilePath(); }
    fs::path Backup() const { return fs::path(Main().string() + ".bak"); }
};

TEST_F(OneFlushTest, MoneyAndWhatItBoughtReachTheDiskTogether) {
    struct Case {
        const char* name;
        std::function<void(GameManager&, UIManager&)> setup, action;
    };
    const Case cases[] = {
        {"base claim: paid and emptied",
         [](GameManager& gm, UIManager&) {
             gm.SetUpgradeBarrack(1);
             gm.SetIdleTime(100);
         },
         [](GameManager&, UIManager& ui) { ui.uiBase.Lock()->Claim(); }},
        {"commander upgrade: price and level", [](GameManager& gm, UIManager&) { gm.SetMoney(100000); },
         [](GameManager&, UIManager& ui) { ui.uiUpgrade.Lock()->UpgradeDamage(); }},
        {"base building: price and level",
         [](GameManager& gm, UIManager&) {
             gm.SetMoney(100000);
             gm.SetUpgradeBarrack(1);
         },
         [](GameManager&, UIManager& ui) { ui.uiBaseIsland[0].Lock()->Upgrade(); }},
        {"daily reward: claim time and money",
         [](GameManager&, UIManager& ui) { ui.uiShop.Lock()->canClaimReward = true; },
         [](GameManager&, UIManager& ui) { ui.uiShop.Lock()->BuyCurrency(500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({1080, 1920});
        world->GetTime().timeScale = 0;  // no payout tick writes in between
        c.setup(*gm, *ui);
        const UserData before = RecordIn(Main());
        c.action(*gm, *ui);
        const UserData after = RecordIn(Main());
        EXPECT_NE(after, before) << "the action changed nothing";
        EXPECT_EQ(RecordIn(Backup()), before) << "the action wrote more than once";
    }
}

}  // namespace
}  // namespace game
