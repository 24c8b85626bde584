/*
 * Uses the world's time scale as the only record of the pause, so whoever sets it back to 1 also
 * ends the pause seen here.
 */
#include "game/ui/PauseHook.h"

#include <string>

#include "engine/scene/World.h"
#include "game/core/Const.h"
#include "game/ui/UIManager.h"

namespace game {

bool PauseHook::Paused() {
    engine::World* world = engine::World::Current();
    return world && world->GetTime().timeScale == 0;
}

void PauseHook::TogglePause() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (Paused()) {
        // Only reached without a dialog: with one, the dialog's buttons resume.
        world->GetTime().timeScale = 1;
        return;
    }
    // Time stops whether or not a dialog opens; if none does, the next press finds Paused() true
    // and resumes.
    world->GetTime().timeScale = 0;
    OpenDialog();
}

bool PauseHook::OpenDialog() {
    engine::World* world = engine::World::Current();
    UIManager* ui = world ? world->FindObjectOfType<UIManager>(true) : nullptr;
    auto canvas = ui ? ui->canvas.Lock() : nullptr;
    if (!canvas) return false;
    engine::GameObject* dialog = canvas->GetTransform().Find(SCREEN_NAME);
    if (!dialog) {
        const std::string path = std::string(Const::UI_PATH) + SCREEN_NAME;
        // Asked before loading, so a missing template is an ordinary false.
        if (!world->Resources().Has(path)) return false;
        auto prefab = world->Resources().Load(path).prefab;
        if (!prefab) return false;
        auto clone = world->Instantiate(*prefab, canvas.get());
        dialog = clone.get();
        dialog->SendMessage("Init", {}, false);
    }
    // Activated, then moved last among its siblings to draw on top, and only then told "EnableUI".
    dialog->SetActive(true);
    dialog->GetTransform().SetAsLastSibling();
    dialog->SendMessage("EnableUI", {}, false);
    return true;
}

}  // namespace game
