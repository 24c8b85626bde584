#pragma once
#include <optional>
#include <string>

#include "engine/services/Services.h"

namespace frontend {

// The save file in a browser: an export is a download of the file, an import a file
// the player picks in the browser's own chooser. The pick comes back from the page
// some frames later (outpost_import_file) and waits here for the game to take it.
class WebSaveTransfer final : public engine::SaveTransfer {
public:
    bool Export(const std::string& text, std::string& note) override;
    void RequestImport() override;
    std::optional<Incoming> TakeImport() override;

    // The page's answer to the last request (one at a time; a later one replaces it).
    static void Deliver(Incoming incoming);
};

}  // namespace frontend
