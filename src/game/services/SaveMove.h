#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/StoreFormat.h"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace game {

// The player's progress carried to another device, browser or front end: the save
// goes out as the store's own file, and a file coming in is checked as the store's
// loader checks its file before anything is replaced.
class SaveMove {
public:
    // The save as it stands now, every write of the game so far included.
    static std::string ExportText(const engine::PreferenceStore& store);
    // The entries of a file to import; nothing (and why, for the player) when the
    // loader would refuse the file. Never throws, whatever the bytes.
    static std::optional<engine::StoreParseResult> Check(std::string_view text, std::string& error);
    // Puts a checked save in place of the current progress in one flush and asks for
    // a new world on it. False with the store untouched when the flush failed.
    static bool Apply(engine::World& world, engine::StoreParseResult save);
};

}  // namespace game
