#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/services/Services.h"
#include "frontend/audio/AudioAssets.h"

namespace frontend {

class MixerDevice;

struct MixerSettings {
    // Master levels in [0, 1], multiplied with each call's own volume.
    float effectVolume = 1.0f;
    float musicVolume = 0.7f;
    float loopVolume = 0.8f;
    int effectChannels = 24;  // effects that can sound at once; the oldest gives way
};

// The desktop's speakers: plays each clip from its generated WAV file through
// SDL2_mixer. Effects overlap on free channels, the music plays on the music
// channel and named loops each keep a reserved channel. All instances share one
// audio device, and a new one starts in silence, so every new world may make its
// own. Without a usable device it logs one warning and stays silent.
class MixerAudio final : public engine::AudioOutput {
public:
    explicit MixerAudio(std::filesystem::path assetDir = AudioAssets::DefaultFolder(), MixerSettings settings = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void PlayEffect(const std::string& clipPath, float volume) override;
    void PlayMusic(const std::string& clipPath, bool loop, float volume) override;
    void StopMusic() override;
    void StartLoop(const std::string& name, const std::string& clipPath, float volume) override;
    void StopLoop(const std::string& name) override;

    // False when no audio device could be opened: every call is then silent.
    bool Active() const;
    const MixerSettings& Settings() const { return settings; }
    void SetEffectVolume(float volume);
    void SetMusicVolume(float volume);
    void SetLoopVolume(float volume);
    void StopAll();

    // What sounds right now.
    int EffectsPlaying() const;
    bool MusicPlaying() const;
    bool LoopPlaying(const std::string& name) const;

private:
    std::filesystem::path File(const std::string& clipPath) const;

    std::filesystem::path assetDir;
    MixerSettings settings;
    float musicCallVolume = 1;  // the volumes the game asked for, before the master levels
    std::map<std::string, float> loopCallVolumes;
    std::shared_ptr<MixerDevice> device;
};

}  // namespace frontend
