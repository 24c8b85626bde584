/*
 * Carries a save out of and into the game as text. An import takes two steps: Check parses the
 * text without touching the store, then Apply writes the parsed entries and asks for a restart. A
 * refusal in either step leaves the current progress in place.
 */
#include "game/services/SaveMove.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"

namespace game {

std::string SaveMove::ExportText(const engine::PreferenceStore& store) { return store.Text(); }

std::optional<engine::StoreParseResult> SaveMove::Check(std::string_view text, std::string& error) {
    // Tested before parsing, so oversized text costs no parsing; exactly MAX_FILE_BYTES still
    // passes.
    if (text.size() > engine::PreferenceStore::MAX_FILE_BYTES) {
        error = "the file is too large to be a save";
        return std::nullopt;
    }
    engine::StoreParseResult parsed = engine::StoreFormat::Parse(text);
    if (!parsed.ok) {
        error = "it is not an Outpost 16 save (" + parsed.error + ")";
        return std::nullopt;
    }
    // Warnings are logged but do not refuse the save.
    for (const std::string& warning : parsed.warnings) engine::Log::Warning("save import: " + warning);
    return parsed;
}

bool SaveMove::Apply(engine::World& world, engine::StoreParseResult save) {
    if (!world.Prefs().Replace(std::move(save.ints), std::move(save.strings))) {
        engine::Log::Error("save import: the imported save could not be written; the progress stays as it was");
        return false;
    }
    engine::Log::Info("save import: progress replaced, starting again on it");
    // Comes after the successful write, because the new world is to run on the replaced entries.
    world.RequestRestart();
    return true;
}

}  // namespace game
