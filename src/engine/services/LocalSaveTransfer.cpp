#include "engine/services/LocalSaveTransfer.h"

#include <utility>

#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

bool LocalSaveTransfer::Export(const std::string& text, std::string& note) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!DurableFile::Write(path, text, error)) {
        note = error;
        return false;
    }
    note = path.string();
    return true;
}

void LocalSaveTransfer::RequestImport() {
    // The store's own limit: a bigger file would never load as a store either.
    ReadResult read = DurableFile::Read(path, PreferenceStore::MAX_FILE_BYTES);
    if (read.status == ReadStatus::MISSING)
        incoming = Incoming{false, {}, "there is no save file at " + path.string()};
    else if (read.status == ReadStatus::FAILED)
        incoming = Incoming{false, {}, read.error};
    else
        incoming = Incoming{true, std::move(read.text), {}};
}

std::optional<SaveTransfer::Incoming> LocalSaveTransfer::TakeImport() { return std::exchange(incoming, std::nullopt); }

}  // namespace engine
