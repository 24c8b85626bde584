// The synthesizer as a web worker: the page asks it for every game sound as it
// opens and gets each back as the WAV file the desktop build writes, so the
// sounds cost no download and the rendering (the music alone takes the better
// part of a second) stays off the page's thread.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "SoundSet.h"
#include "Wav.h"

// One answer per sound: "SFX/Tank Shot", a zero byte, then the WAV; an empty last answer ends the call.
extern "C" EMSCRIPTEN_KEEPALIVE void outpost_render_sounds(char*, int) {
    for (const sfxgen::SoundRecipe& recipe : sfxgen::AllSounds()) {
        std::string name = std::string(recipe.folder) + "/" + recipe.name;
        std::vector<uint8_t> wav = sfxgen::EncodeWav(recipe.make());
        std::string message(name.size() + 1 + wav.size(), '\0');
        std::memcpy(message.data(), name.data(), name.size());
        std::memcpy(message.data() + name.size() + 1, wav.data(), wav.size());
        emscripten_worker_respond_provisionally(message.data(), static_cast<int>(message.size()));
    }
    emscripten_worker_respond(nullptr, 0);
}
