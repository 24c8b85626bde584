/*
 * Plays the game's sounds in the browser through OpenAL. A clip path goes through Buffer, which
 * takes a rendered WAV from SoundWorker or reads one from disk, parses it and keeps the result as
 * an OpenAL buffer. That buffer is then attached to a source: one from a rotating pool for
 * effects, a single one for music, or one per name for loops. The outputs share one device and
 * context but own their sources and buffers. Without a context the play calls do nothing.
 */
#include "frontend/web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "frontend/audio/AudioAssets.h"
#include "frontend/web/SoundWorker.h"

namespace frontend {
namespace {

// Little-endian, built from the highest byte down: 44 AC 00 00 (hex) gives 0xAC44 = 44100. The
// caller must make sure four bytes are there; the uint8_t cast keeps a signed char from spreading
// its sign bit.
uint32_t Read32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t Read16(const std::vector<char>& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// 16-bit PCM of a WAV file (mono or stereo); false for anything else.
struct Pcm {
    std::vector<char> data;
    int channels = 1;
    int rate = 44100;
};
// Walks the RIFF chunks from byte 12, skipping unknown ones, until it meets the samples. In the
// plainest file "fmt " sits at 12 with 16 bytes of body, so "data" starts at 36 and its samples at
// 44.
bool ParseWav(const std::vector<char>& b, Pcm& pcm) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = Read32(b, at + 4);
        size_t body = at + 8;
        // Compared with the bytes left rather than as body + size, which could wrap where size_t
        // has 32 bits.
        if (size > b.size() - body) return false;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Read16(b, body) != 1 || Read16(b, body + 14) != 16) return false;  // PCM, 16 bits
            pcm.channels = Read16(b, body + 2);
            pcm.rate = static_cast<int>(Read32(b, body + 4));
            format = pcm.channels == 1 || pcm.channels == 2;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The samples mean nothing without channels and rate, so a data chunk before a usable
            // "fmt " fails the file, as does a channel count other than 1 or 2.
            if (!format) return false;
            pcm.data.assign(b.begin() + static_cast<long>(body), b.begin() + static_cast<long>(body + size));
            return !pcm.data.empty();
        }
        // RIFF pads odd chunks to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    return false;
}

// A file that cannot be opened reads as no bytes, which ParseWav turns down by its size check.
bool ReadWav(const std::filesystem::path& file, Pcm& pcm) {
    std::ifstream in(file, std::ios::binary);
    return ParseWav(std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), pcm);
}

}  // namespace

// The one OpenAL device and context of the page, shared by every world's output.
class OpenAlDevice {
public:
    static std::shared_ptr<OpenAlDevice> Get() {
        // Held weakly, so the device closes with the last output that uses it and the next Get
        // opens a new one.
        static std::weak_ptr<OpenAlDevice> shared;
        if (auto d = shared.lock()) return d;
        auto d = std::shared_ptr<OpenAlDevice>(new OpenAlDevice());
        shared = d;
        return d;
    }
    ~OpenAlDevice() {
        // A context must not be current when it is destroyed, so it is released first.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
    bool Active() const { return context != nullptr; }

private:
    OpenAlDevice() {
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
        if (context)
            alcMakeContextCurrent(context);
        else
            engine::Log::Warning("audio: no OpenAL device; the game plays silently");
    }
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

OpenAlAudio::OpenAlAudio(std::filesystem::path assetDir) : assetDir(std::move(assetDir)), device(OpenAlDevice::Get()) {
    if (!device->Active()) return;
    effects.resize(EFFECT_SOURCES);
    alGenSources(EFFECT_SOURCES, effects.data());
    alGenSources(1, &music);
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// The `device` member is released only after this body, so the context is still there for these
// calls.
OpenAlAudio::~OpenAlAudio() {
    if (!device->Active()) return;
    for (auto& [name, source] : loops) alDeleteSources(1, &source);
    if (!effects.empty()) alDeleteSources(static_cast<ALsizei>(effects.size()), effects.data());
    if (music) alDeleteSources(1, &music);
    for (auto& [path, buffer] : buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
}

// Returns the clip's buffer, or 0 if it cannot be read. The 0 is cached too, so a bad clip warns
// once and is not tried again.
unsigned OpenAlAudio::Buffer(const std::string& clipPath) {
    if (auto it = buffers.find(clipPath); it != buffers.end()) return it->second;
    unsigned buffer = 0;
    Pcm pcm;
    const std::vector<char>* rendered = SoundWorker::Find(clipPath);
    std::filesystem::path file = rendered ? std::filesystem::path() : AudioAssets::ClipFile(assetDir, clipPath);
    if (rendered ? ParseWav(*rendered, pcm) : !file.empty() && ReadWav(file, pcm)) {
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so `pcm` may go when this returns.
        alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data.data(),
                     static_cast<ALsizei>(pcm.data.size()), pcm.rate);
    } else {
        engine::Log::Warning("audio: cannot read clip '" + clipPath + "'; it stays silent");
    }
    buffers.emplace(clipPath, buffer);
    return buffer;
}

void OpenAlAudio::PlayEffect(const std::string& clipPath, float volume) {
    if (!device->Active()) return;
    unsigned buffer = Buffer(clipPath);
    if (!buffer) return;
    // A free source if there is one, else the one used longest ago.
    size_t pick = nextEffect;
    for (size_t i = 0; i < effects.size(); i++) {
        size_t k = (nextEffect + i) % effects.size();
        ALint state = 0;
        alGetSourcei(effects[k], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            pick = k;
            break;
        }
    }
    nextEffect = (pick + 1) % effects.size();
    unsigned source = effects[pick];
    // A source accepts a new buffer only while it is not playing or paused.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcePlay(source);
}

void OpenAlAudio::PlayMusic(const std::string& clipPath, bool loop, float volume) {
    if (!device->Active()) return;
    unsigned buffer = Buffer(clipPath);
    // Stopped before the buffer check, so a track that cannot be read leaves silence, not the
    // previous track.
    alSourceStop(music);
    if (!buffer) return;
    alSourcei(music, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(music, AL_GAIN, std::clamp(volume * MUSIC_VOLUME, 0.0f, 1.0f));
    alSourcei(music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(music);
}

void OpenAlAudio::StopMusic() {
    if (device->Active()) alSourceStop(music);
}

// Each call restarts the loop from its beginning, even with the same clip. An unreadable clip
// returns before the source is touched, so a loop already running under that name plays on.
void OpenAlAudio::StartLoop(const std::string& name, const std::string& clipPath, float volume) {
    if (!device->Active()) return;
    unsigned buffer = Buffer(clipPath);
    if (!buffer) return;
    auto [it, added] = loops.emplace(name, 0u);
    // A name gets its source on first use and keeps it through StopLoop until the destructor, so
    // later starts only swap the buffer.
    if (added) alGenSources(1, &it->second);
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(it->second, AL_GAIN, std::clamp(volume * LOOP_VOLUME, 0.0f, 1.0f));
    alSourcei(it->second, AL_LOOPING, AL_TRUE);
    alSourcePlay(it->second);
}

void OpenAlAudio::StopLoop(const std::string& name) {
    if (auto it = loops.find(name); it != loops.end() && device->Active()) alSourceStop(it->second);
}

// emscripten's OpenAL keeps its Web Audio contexts in AL; a suspended one resumes only inside a gesture.
EM_JS(void, ResumeWebAudio, (), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
    }
});

// Has to be called from inside a user input handler to take effect. Contexts already running are
// skipped, so it can be called on every gesture.
void OpenAlAudio::Unlock() { ResumeWebAudio(); }

}  // namespace frontend
