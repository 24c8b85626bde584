#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/AudioClip.h"
#include "engine/tasks/Task.h"
#include "game/core/Singleton.h"
#include "game/presentation/SFX.h"

namespace game {

// One of the manager's three sound sources: effects, music or the flame loop.
struct SoundSource {
    std::shared_ptr<engine::AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool playing = false;
};

// The game's one sound player: effects by SFX value, the music and the flame loop.
class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";
    void Reflect(engine::Reflector& r) override;

    // Loads every clip, one after the other; run once by the start-up loading.
    engine::Task Preload();
    // The file name of effect `tag`, or "" outside 0..17.
    static std::string SBSFX(int tag);
    void PlaySFX(SFX sfx);
    void PlayZombie();
    void PlayBGM(bool play);
    void PlayFlame(bool play);
    // true mutes the effects (not the music) and stores Sound = false.
    void MuteSound(bool sound);
    void MuteBGM(bool mute);

    std::vector<std::shared_ptr<engine::AudioClip>> SFXClip;
    std::vector<std::shared_ptr<engine::AudioClip>> BGMClip;
    std::shared_ptr<SoundSource> audioSourceBGM, audioSourceFlame, audioSourceSFX;
};

}  // namespace game
