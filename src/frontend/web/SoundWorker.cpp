/*
 * Sounds from the page's worker wait in a JavaScript queue until Take() drains it, passing each
 * one through the heap to Received(), which files it by name in the shared map. Find() drains the
 * queue first, then looks in the map, and synthesises and stores a sound only when it is still
 * absent.
 */
#include "frontend/web/SoundWorker.h"

#include <emscripten.h>

#include <cstring>

#include "SoundSet.h"
#include "Wav.h"
#include "engine/core/Log.h"

namespace frontend {
namespace {
// Hands every sound the page's worker has sent so far (window.outpostSounds, kept
// by the page's head) to outpost_sound_received.
EM_JS(void, TakeSounds, (), {
    var s = window.outpostSounds;
    if (!s) return;
    while (s.made.length) {
        var bytes = s.made.shift();
        var at = _malloc(bytes.length);
        // HEAPU8 is read after _malloc because growing the memory can replace that view.
        HEAPU8.set(bytes, at);
        _outpost_sound_received(at, bytes.length);
        _free(at);
    }
});
}  // namespace

std::map<std::string, std::vector<char>> SoundWorker::sounds;

void SoundWorker::Take() { TakeSounds(); }

void SoundWorker::Received(const char* data, int size) {
    const char* end = static_cast<const char*>(std::memchr(data, '\0', static_cast<size_t>(size)));
    if (!end) return engine::Log::Warning("audio: the sound worker sent a sound without a name; ignored");
    // Copies the name and the bytes, since TakeSounds frees the block on return; a name sent twice
    // keeps the later bytes.
    sounds[std::string(data, static_cast<size_t>(end - data))] = std::vector<char>(end + 1, data + size);
}

const std::vector<char>* SoundWorker::Find(const std::string& clipPath) {
    // "Audio/SFX/Tank Shot" is "SFX/Tank Shot" here, and "Tank Shot" to the synthesizer.
    size_t slash = clipPath.find('/');
    if (slash == std::string::npos) return nullptr;
    std::string name = clipPath.substr(slash + 1);
    Take();
    if (auto it = sounds.find(name); it != sounds.end()) return &it->second;
    const sfxgen::SoundRecipe* recipe = sfxgen::FindSound(name.substr(name.rfind('/') + 1));
    // The lookup used only the last part of the name, so the folder is checked here: a known sound
    // under another folder gives null.
    if (!recipe || name != std::string(recipe->folder) + "/" + recipe->name) return nullptr;
    std::vector<uint8_t> wav = sfxgen::EncodeWav(recipe->make());
    return &(sounds[name] = std::vector<char>(wav.begin(), wav.end()));
}

}  // namespace frontend

extern "C" EMSCRIPTEN_KEEPALIVE void outpost_sound_received(const char* data, int size) {
    frontend::SoundWorker::Received(data, size);
}
