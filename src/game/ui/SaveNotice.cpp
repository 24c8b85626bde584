/*
 * Shows a banner while the preference store fails to write and hides it once writing works again.
 * Update polls the store every frame and uses the shown flag to touch the text and banner only
 * when that state changes.
 */
#include "game/ui/SaveNotice.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"

namespace game {

std::string SaveNotice::Text(const std::string& folder) {
    return "Cannot save your progress to " + folder + ". It is kept while the game runs.";
}

void SaveNotice::Reflect(engine::Reflector& r) {
    r.Field("banner", banner);
    r.Field("message", message);
}

void SaveNotice::Update() {
    const engine::PreferenceStore& store = GetWorld().Prefs();
    const bool failing = store.FlushFailing();
    if (failing) Owner().GetTransform().SetAsLastSibling();  // over any screen opened since
    if (failing == shown) return;
    shown = failing;
    // The browser wording needs the copy to be failing with the same error as the flush; otherwise
    // the message names the store's folder.
    const bool browser = store.CopyFailing() && store.FlushError() == store.CopyError();
    if (auto l = message.Lock()) l->text = browser ? BROWSER_TEXT : Text(store.Folder().string());
    if (auto b = banner.Lock()) b->SetActive(failing);
}

}  // namespace game
