// Feeds arbitrary bytes to the store loader and the save-record loader: a
// hostile store file must never crash, hang or leave the backup lost.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/UserData.h"

namespace {
std::filesystem::path Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("outpost16-fuzz-" + std::to_string(::getpid()));
    return folder;
}

void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // A good backup beside the hostile file: it must survive every load.
        engine::PreferenceStore good(folder);
        good.SetString("_data", "{\"money\":777}");
        good.Flush();
        good.SetInt("x", 1);
        good.Flush();
    }
    Write(folder / engine::PreferenceStore::FILE_NAME, data, size);
    engine::PreferenceStore store(folder);
    game::UserData record = game::UserData::Load(store);
    record.LoadCharacters(store);
    // The record text itself as hostile input.
    store.SetString("_data", std::string(reinterpret_cast<const char*>(data), size));
    game::UserData::Load(store);
    if (!std::filesystem::exists(folder / (std::string(engine::PreferenceStore::FILE_NAME) + ".bak")) &&
        !std::filesystem::exists(folder / engine::PreferenceStore::FILE_NAME))
        __builtin_trap();  // the last good content is gone
    engine::Log::Clear();
    return 0;
}
