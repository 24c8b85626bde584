#include "frontend/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace frontend {
namespace {
constexpr int FREQUENCY = 44100;  // the rate the sounds are rendered at, so nothing is resampled
constexpr int SPEAKERS = 2;
constexpr int BUFFER_SAMPLES = 1024;
constexpr int LOOP_CHANNELS = 4;  // reserved, never handed to effects
constexpr int EFFECT_GROUP = 1;
constexpr int LOOP_FADE_MS = 40;  // a loop cut mid-wave would click

int MixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void Warn(const std::string& text) { engine::Log::Warning("audio: " + text); }

// ALSA prints its own errors straight to the terminal while SDL probes for a
// device, eight lines on a machine without a sound card. Our one warning says
// it better, so its handler is given one that says nothing. SDL loads the
// library itself; we only borrow the same copy, when there is one.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(SayNothing);
        return true;  // kept loaded: the handler must outlive every later call
    }();
    (void)done;
}

// Once per process on the terminal as well as in the log: the game goes on silently.
void NoDevice(const std::string& text) {
    Warn(text);
    static bool told = false;
    if (std::exchange(told, true)) return;
    std::fprintf(stderr, "outpost16: %s\n", text.c_str());
}

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicFree {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
}  // namespace

// The process's one SDL_mixer device and the clips loaded into it. Each file is
// loaded once on first use; one that fails is remembered, so it warns only once.
class MixerDevice {
public:
    static std::shared_ptr<MixerDevice> Acquire(int effectChannels);
    explicit MixerDevice(int effectChannels);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool Open() const { return open; }
    Mix_Chunk* Chunk(const std::filesystem::path& file, const std::string& clipPath);
    Mix_Music* Music(const std::filesystem::path& file, const std::string& clipPath);
    // The reserved channel of loop `name`, given on first use; -1 once all are taken.
    int LoopChannel(const std::string& name);
    int FindLoop(const std::string& name) const;
    // A free effect channel, else the one that has played longest.
    int EffectChannel() const;
    int EffectsPlaying() const;

private:
    bool sdlAudio = false;
    bool open = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>> music;
    std::set<std::string> failures;  // files and loop names already warned about
    std::map<std::string, int> loops;
};

std::shared_ptr<MixerDevice> MixerDevice::Acquire(int effectChannels) {
    static std::weak_ptr<MixerDevice> current;
    if (auto device = current.lock()) return device;
    auto device = std::make_shared<MixerDevice>(effectChannels);
    current = device;
    return device;
}

MixerDevice::MixerDevice(int effectChannels) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoDevice(std::string("no sound device (") + SDL_GetError() + "); playing without sound");
        return;
    }
    sdlAudio = true;
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, SPEAKERS, BUFFER_SAMPLES) != 0) {
        NoDevice(std::string("cannot open the sound device (") + Mix_GetError() + "); playing without sound");
        return;
    }
    open = true;
    int total = LOOP_CHANNELS + std::clamp(effectChannels, 1, 256);
    Mix_AllocateChannels(total);
    Mix_ReserveChannels(LOOP_CHANNELS);
    Mix_GroupChannels(LOOP_CHANNELS, total - 1, EFFECT_GROUP);
}

MixerDevice::~MixerDevice() {
    if (open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music.clear();
        chunks.clear();
        Mix_CloseAudio();
    }
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::Chunk(const std::filesystem::path& file, const std::string& clipPath) {
    std::string key = file.string();
    if (auto it = chunks.find(key); it != chunks.end()) return it->second.get();
    if (failures.count("chunk:" + key + clipPath)) return nullptr;
    if (file.empty())
        Warn("clip path '" + clipPath + "' names no file");
    else if (Mix_Chunk* chunk = Mix_LoadWAV(key.c_str()))
        return chunks.emplace(key, chunk).first->second.get();
    else
        Warn("cannot load '" + clipPath + "' from " + key + " (" + Mix_GetError() + ")");
    failures.insert("chunk:" + key + clipPath);
    return nullptr;
}

Mix_Music* MixerDevice::Music(const std::filesystem::path& file, const std::string& clipPath) {
    std::string key = file.string();
    if (auto it = music.find(key); it != music.end()) return it->second.get();
    if (failures.count("music:" + key + clipPath)) return nullptr;
    if (file.empty())
        Warn("clip path '" + clipPath + "' names no file");
    else if (Mix_Music* track = Mix_LoadMUS(key.c_str()))
        return music.emplace(key, track).first->second.get();
    else
        Warn("cannot load music '" + clipPath + "' from " + key + " (" + Mix_GetError() + ")");
    failures.insert("music:" + key + clipPath);
    return nullptr;
}

int MixerDevice::LoopChannel(const std::string& name) {
    if (int channel = FindLoop(name); channel >= 0) return channel;
    if (static_cast<int>(loops.size()) >= LOOP_CHANNELS) {
        if (failures.insert("loop:" + name).second) Warn("no channel left for loop '" + name + "'");
        return -1;
    }
    int channel = static_cast<int>(loops.size());
    loops[name] = channel;
    return channel;
}

int MixerDevice::FindLoop(const std::string& name) const {
    auto it = loops.find(name);
    return it == loops.end() ? -1 : it->second;
}

int MixerDevice::EffectChannel() const {
    int channel = Mix_GroupAvailable(EFFECT_GROUP);
    return channel >= 0 ? channel : Mix_GroupOldest(EFFECT_GROUP);
}

int MixerDevice::EffectsPlaying() const {
    int count = 0, total = Mix_AllocateChannels(-1);
    for (int channel = LOOP_CHANNELS; channel < total; channel++) count += Mix_Playing(channel) ? 1 : 0;
    return count;
}

MixerAudio::MixerAudio(std::filesystem::path assetDir, MixerSettings settings)
    : assetDir(std::move(assetDir)), settings(settings), device(MixerDevice::Acquire(settings.effectChannels)) {
    StopAll();  // what an earlier world left playing is not this world's sound
}

MixerAudio::~MixerAudio() = default;

std::filesystem::path MixerAudio::File(const std::string& clipPath) const {
    return AudioAssets::ClipFile(assetDir, clipPath);
}

void MixerAudio::PlayEffect(const std::string& clipPath, float volume) {
    if (!device->Open()) return;
    Mix_Chunk* chunk = device->Chunk(File(clipPath), clipPath);
    int channel = chunk ? device->EffectChannel() : -1;
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(volume * settings.effectVolume));
    Mix_PlayChannel(channel, chunk, 0);
}

// Starting always restarts, even the track already playing.
void MixerAudio::PlayMusic(const std::string& clipPath, bool loop, float volume) {
    if (!device->Open()) return;
    Mix_Music* track = device->Music(File(clipPath), clipPath);
    if (!track) return;
    musicCallVolume = volume;
    Mix_VolumeMusic(MixVolume(volume * settings.musicVolume));
    if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) Warn(std::string("cannot play music (") + Mix_GetError() + ")");
}

void MixerAudio::StopMusic() {
    if (device->Open()) Mix_HaltMusic();
}

// The flame asks again on every burst; restarting noise that already plays would
// only add a click, so a running loop of the same clip just takes the new volume.
void MixerAudio::StartLoop(const std::string& name, const std::string& clipPath, float volume) {
    if (!device->Open()) return;
    Mix_Chunk* chunk = device->Chunk(File(clipPath), clipPath);
    int channel = chunk ? device->LoopChannel(name) : -1;
    if (channel < 0) return;
    loopCallVolumes[name] = volume;
    Mix_Volume(channel, MixVolume(volume * settings.loopVolume));
    bool running = Mix_Playing(channel) && Mix_FadingChannel(channel) != MIX_FADING_OUT;
    if (!running || Mix_GetChunk(channel) != chunk) Mix_PlayChannel(channel, chunk, -1);
}

void MixerAudio::StopLoop(const std::string& name) {
    if (!device->Open()) return;
    if (int channel = device->FindLoop(name); channel >= 0 && Mix_Playing(channel))
        Mix_FadeOutChannel(channel, LOOP_FADE_MS);
}

bool MixerAudio::Active() const { return device->Open(); }

void MixerAudio::SetEffectVolume(float volume) { settings.effectVolume = volume; }

void MixerAudio::SetMusicVolume(float volume) {
    settings.musicVolume = volume;
    if (device->Open()) Mix_VolumeMusic(MixVolume(musicCallVolume * volume));
}

// Playing loops follow at once.
void MixerAudio::SetLoopVolume(float volume) {
    settings.loopVolume = volume;
    if (!device->Open()) return;
    for (const auto& [name, callVolume] : loopCallVolumes)
        if (int channel = device->FindLoop(name); channel >= 0) Mix_Volume(channel, MixVolume(callVolume * volume));
}

void MixerAudio::StopAll() {
    if (!device->Open()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

int MixerAudio::EffectsPlaying() const { return device->Open() ? device->EffectsPlaying() : 0; }

bool MixerAudio::MusicPlaying() const { return device->Open() && Mix_PlayingMusic(); }

bool MixerAudio::LoopPlaying(const std::string& name) const {
    int channel = device->Open() ? device->FindLoop(name) : -1;
    return channel >= 0 && Mix_Playing(channel) && Mix_FadingChannel(channel) != MIX_FADING_OUT;
}

}  // namespace frontend
