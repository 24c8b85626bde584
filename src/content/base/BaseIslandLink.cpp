/*
 * Joins the island's models to the building panels of the base screen. Start launches a task that
 * waits until Ready holds, then runs LinkPanels once. Both sides meet in the BASE_TYPE number,
 * which indexes the models as well as the UI manager's panel list.
 */
#include "content/base/BaseIslandLink.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "game/core/GameManager.h"
#include "game/ui/UIBaseIsland.h"
#include "game/ui/UIManager.h"

namespace content {

void BaseIslandLink::Reflect(engine::Reflector& r) {
    r.Refs("barrackModels", models[static_cast<int>(game::BASE_TYPE::BARRACK)]);
    r.Refs("commandoModels", models[static_cast<int>(game::BASE_TYPE::COMMANDO)]);
    r.Refs("armoryModels", models[static_cast<int>(game::BASE_TYPE::ARMORY)]);
    r.Property<bool>("linked", [this] { return linked; });
}

void BaseIslandLink::Start() { StartTask(Link()); }

// The base screen is cloned during the UI manager's start-up, and the levels
// that pick the models come with the save.
bool BaseIslandLink::Ready() const {
    const auto* ui = game::UIManager::Find(&GetWorld());
    const auto* gm = game::GameManager::Find(&GetWorld());
    // The order matters: each pointer is tested before it is used, since either manager may not be
    // found yet.
    return ui && ui->baseUpgrade.Alive() && gm && gm->DoneLoad();
}

engine::Task BaseIslandLink::Link() {
    co_await engine::WaitUntil([this] { return Ready(); });
    LinkPanels();
}

void BaseIslandLink::LinkPanels() {
    auto* ui = game::UIManager::Find(&GetWorld());
    auto screen = ui ? ui->baseUpgrade.Lock() : nullptr;
    if (!screen) return;
    auto panels = screen->GetComponentsInChildren<game::UIBaseIsland>(true);
    if (panels.empty()) engine::Log::Warning("BaseIslandLink: the base screen has no building panels");
    // Every slot is emptied first, so a live one below means that an earlier panel in this same
    // pass took it; the first panel wins.
    ui->uiBaseIsland.assign(game::BASE_TYPE_COUNT, {});
    for (game::UIBaseIsland* panel : panels) {
        const int type = static_cast<int>(panel->Type());
        if (ui->uiBaseIsland[type].Alive()) {
            engine::Log::Warning("BaseIslandLink: a second panel for one building is left out");
            continue;
        }
        // Must come before EnableUI, which needs the models to show a level.
        panel->buildings = models[type];
        ui->uiBaseIsland[type] = engine::Ref<game::UIBaseIsland>(panel);
        panel->EnableUI();  // the island shows the stored levels from the start
    }
    linked = true;
}

}  // namespace content
