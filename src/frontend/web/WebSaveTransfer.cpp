#include "frontend/web/WebSaveTransfer.h"

#include <emscripten.h>

#include <utility>

#include "engine/prefs/PreferenceStore.h"

namespace frontend {
namespace {

std::optional<engine::SaveTransfer::Incoming> delivered;

// The page's download of `text` under `name` (web/outpost-pre.js); false when it cannot.
// clang-format off
EM_JS(int, PageDownload, (const char* name, const char* text), {
    return Module.outpostDownload(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});
// clang-format on

// Opens the browser's file chooser; the page answers through outpost_import_file.
EM_JS(void, PageChooseFile, (double maxBytes), { Module.outpostChooseFile(maxBytes); });

}  // namespace

bool WebSaveTransfer::Export(const std::string& text, std::string& note) {
    if (!PageDownload(FILE_NAME, text.c_str())) {
        note = "this browser cannot download files";
        return false;
    }
    note = std::string("downloaded as ") + FILE_NAME;
    return true;
}

void WebSaveTransfer::RequestImport() {
    delivered.reset();
    PageChooseFile(static_cast<double>(engine::PreferenceStore::MAX_FILE_BYTES));
}

std::optional<engine::SaveTransfer::Incoming> WebSaveTransfer::TakeImport() {
    return std::exchange(delivered, std::nullopt);
}

void WebSaveTransfer::Deliver(Incoming incoming) { delivered = std::move(incoming); }

}  // namespace frontend

// The page read the chosen file (ok) or says why there is none.
// `length` bytes: a file may hold NUL bytes, which the store's checks refuse.
extern "C" EMSCRIPTEN_KEEPALIVE void outpost_import_file(int ok, const char* text, int length) {
    engine::SaveTransfer::Incoming incoming;
    incoming.ok = ok != 0;
    (incoming.ok ? incoming.text : incoming.error) = text && length > 0 ? std::string(text, length) : std::string();
    frontend::WebSaveTransfer::Deliver(std::move(incoming));
}
