/*
 * Loads the sound clips and plays them through the current world's audio output, while keeping its
 * own record of what should be playing. Preload comes first: it creates the three sources and
 * fills the clip lists, and until then the play calls return without a sound. The music and flame
 * calls update their source even when there is no output, so the mute calls and the reflected
 * properties work from that record.
 */
#include "game/presentation/AudioManager.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/presentation/PreLoader.h"

namespace game {
namespace {
// Indexed by the numeric SFX value: PlaySFX(i) plays the clip Preload loaded under name i, so the
// order must match the enum. SBSFX checks against Const::TOTAL_SFX, which must not exceed the 18
// names here.
constexpr const char* SFX_FILES[] = {
    "Accept",   "BuyButton",   "Coin",      "Decline",    "Win",      "Lose",     "Gunshot_Pistol_Rifle_Sniper",
    "Gunshot2", "MinigunShot", "Tank Shot", "Explode_01", "Zombie_1", "Zombie_2", "Reloading",
    "Merge",    "Unlocking",   "AgentShot", "IONShot"};
constexpr const char* FLAME_LOOP = "flame";

// Null when no world is current or it has no audio service; callers must check.
engine::AudioOutput* Output() {
    engine::World* w = engine::World::Current();
    return w ? w->Services().audio.get() : nullptr;
}
}  // namespace

std::string AudioManager::SBSFX(int tag) {
    if (tag < 0 || tag >= Const::TOTAL_SFX) return "";
    return SFX_FILES[tag];
}

engine::Task AudioManager::Preload() {
    audioSourceSFX = std::make_shared<SoundSource>();
    audioSourceBGM = std::make_shared<SoundSource>();
    audioSourceFlame = std::make_shared<SoundSource>();
    // Sized up front with nulls so that each callback can store by index, and an effect still
    // loading is skipped by PlaySFX.
    SFXClip.assign(Const::TOTAL_SFX, nullptr);
    BGMClip.assign(Const::TOTAL_BGM, nullptr);
    co_await engine::NextPhysicsStep{};
    for (int i = 0; i < Const::TOTAL_SFX && !SBSFX(i).empty(); i++)
        co_await PreLoader::LoadAudio(std::string(Const::SFX_PATH) + SBSFX(i),
                                      [this, i](std::shared_ptr<engine::AudioClip> c) { SFXClip[i] = c; });
    co_await PreLoader::LoadAudio(std::string(Const::BGM_PATH) + "BGM",
                                  [this](std::shared_ptr<engine::AudioClip> c) { BGMClip[0] = c; });
    // The flame clip shares BGMClip with the music, in slot 1 where PlayFlame looks, so TOTAL_BGM
    // must be at least 2.
    co_await PreLoader::LoadAudio(std::string(Const::SFX_PATH) + "Flamethrower",
                                  [this](std::shared_ptr<engine::AudioClip> c) { BGMClip[1] = c; });
}

void AudioManager::PlaySFX(SFX sfx) {
    int i = static_cast<int>(sfx);
    if (!audioSourceSFX || audioSourceSFX->mute || i < 0 || i >= static_cast<int>(SFXClip.size()) || !SFXClip[i])
        return;
    if (auto* out = Output()) out->PlayEffect(SFXClip[i]->name, 1);
}

void AudioManager::PlayZombie() {
    engine::World* w = engine::World::Current();
    // Without a world the roll is 0, which picks ZOMBIE2.
    float roll = w ? w->GetRandom().Value() : 0;
    PlaySFX(roll > 0.5f ? SFX::ZOMBIE1 : SFX::ZOMBIE2);
}

void AudioManager::PlayBGM(bool play) {
    if (!audioSourceBGM || BGMClip.empty()) return;
    auto* out = Output();
    if (!play) {
        audioSourceBGM->playing = false;
        if (out) out->StopMusic();
        return;
    }
    audioSourceBGM->loop = true;
    audioSourceBGM->clip = BGMClip[0];
    audioSourceBGM->playing = true;
    // While muted, the source is still marked as playing with its clip set, so MuteBGM(false) can
    // start the music later.
    if (out && BGMClip[0] && !audioSourceBGM->mute) out->PlayMusic(BGMClip[0]->name, true, 1);
}

void AudioManager::PlayFlame(bool play) {
    if (!audioSourceFlame) return;
    auto* out = Output();
    if (!play) {
        audioSourceFlame->playing = false;
        if (out) out->StopLoop(FLAME_LOOP);
        return;
    }
    audioSourceFlame->loop = true;
    audioSourceFlame->clip = BGMClip.size() > 1 ? BGMClip[1] : nullptr;
    audioSourceFlame->playing = true;
    if (out && audioSourceFlame->clip) out->StartLoop(FLAME_LOOP, audioSourceFlame->clip->name, 1);
}

void AudioManager::MuteSound(bool sound) {
    if (audioSourceSFX) audioSourceSFX->mute = sound;
    if (GameManager* gm = GameManager::Instance()) gm->SetSound(!sound);
}

void AudioManager::MuteBGM(bool mute) {
    if (!audioSourceBGM) return;
    audioSourceBGM->mute = mute;
    // Muting stops the output but leaves `playing` set; unmuting starts the music again only if
    // PlayBGM(false) has not cleared it meanwhile.
    if (auto* out = Output(); out && mute)
        out->StopMusic();
    else if (out && audioSourceBGM->playing && audioSourceBGM->clip)
        out->PlayMusic(audioSourceBGM->clip->name, true, 1);
}

void AudioManager::Reflect(engine::Reflector& r) {
    r.Property<bool>("sfxMuted", [this] { return audioSourceSFX && audioSourceSFX->mute; });
    r.Property<bool>("musicPlaying", [this] { return audioSourceBGM && audioSourceBGM->playing; });
    r.Property<bool>("flamePlaying", [this] { return audioSourceFlame && audioSourceFlame->playing; });
}

}  // namespace game
