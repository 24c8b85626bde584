#pragma once
#include <filesystem>

#include "engine/services/Services.h"

namespace engine {

// The save file on the machine itself: exported to a fixed name in a folder (the
// data folder) and imported from that same name, so a player copies the file there
// from another device or a browser's download. The headless console reaches it too.
class LocalSaveTransfer final : public SaveTransfer {
public:
    explicit LocalSaveTransfer(std::filesystem::path folder) : path(std::move(folder) / FILE_NAME) {}

    bool Export(const std::string& text, std::string& note) override;
    void RequestImport() override;
    std::optional<Incoming> TakeImport() override;

private:
    std::filesystem::path path;
    std::optional<Incoming> incoming;
};

}  // namespace engine
