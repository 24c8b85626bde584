// The web entry: reads the page's options, loads the save from IndexedDB, then
// starts the game in the page (see app/web/WebGame.h and web/index.html).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/web/WebGame.h"
#include "frontend/web/WebRunner.h"

namespace {

std::unique_ptr<frontend::WebRunner> runner;
std::unique_ptr<app::WebGame> game;
std::string lastOutput;

// A text the page gives (Module.outpostOptions), as a heap string the caller frees.
EM_JS(char*, PageOption, (const char* name), {
    var options = Module.outpostOptions || {};
    var value = options[UTF8ToString(name)];
    if (value === undefined || value === null) value = "";
    var text = String(value);
    var size = lengthBytesUTF8(text) + 1;
    var heap = _malloc(size);
    stringToUTF8(text, heap, size);
    return heap;
});

std::string Option(const char* name) {
    char* raw = PageOption(name);
    std::string value = raw ? raw : "";
    std::free(raw);
    return value;
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "outpost16: %s\n", why.c_str());
    EM_ASM({ Module.outpostFail(UTF8ToString($0)); }, why.c_str());
}

}  // namespace

// Called by the page once the save has been read from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void outpost_start() {
    std::string error;
    runner = frontend::WebRunner::Open(error);
    if (!runner) return Fail(error);
    runner->Resize();
    int width = 0, height = 0;
    runner->DrawableSize(width, height);
    std::vector<std::string> args = {"--data-dir", app::WebGame::DATA_DIR};
    if (width > 0 && height > 0)
        args.insert(args.end(), {"--resolution", std::to_string(width) + "x" + std::to_string(height)});
    if (std::string seed = Option("seed"); !seed.empty()) args.insert(args.end(), {"--seed", seed});
    if (std::string clock = Option("clock"); !clock.empty()) args.insert(args.end(), {"--clock", clock});
    app::CommandLineResult parsed = app::CommandLine::Parse(args);
    if (parsed.exit) return Fail(parsed.exit->text);
    game = std::make_unique<app::WebGame>(*runner, parsed.options, Option("manual") == "1");
    game->QueueScript(Option("script"));
    game->Start();
    EM_ASM({ Module.outpostStarted(); });
}

// One console line, run now; returns what it printed (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* outpost_command(const char* line) {
    lastOutput = game ? game->Command(line) : "error: the game has not started\n";
    return lastOutput.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void outpost_page_hidden() {
    if (game) game->PageHidden();
}

// The page's button on the closed screen: the game starts again.
extern "C" EMSCRIPTEN_KEEPALIVE void outpost_play_again() {
    if (game) game->PlayAgain();
}

// How the page's last copy of the save went: empty when it reached IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void outpost_copy_result(const char* error) {
    if (game) game->NoteCopy(error ? error : "");
}

int main() {
    EM_ASM({ Module.outpostLoadSave(); });
    return 0;
}
