#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace frontend {

class OpenAlDevice;

// The browser's speakers through OpenAL (which emscripten plays with Web
// Audio): each clip is made once, from the WAV the page's sound worker renders
// (or a WAV file under assetDir for a sound the worker does not make), effects overlap
// on a pool of sources (the oldest gives way), the music has its own source and
// each named loop another. Browsers keep sound suspended until the page is
// touched; Unlock() is called from the first touch, click or key. Without a
// device it logs one warning and stays silent.
class OpenAlAudio final : public engine::AudioOutput {
public:
    static constexpr int EFFECT_SOURCES = 16;
    static constexpr float MUSIC_VOLUME = 0.7f;
    static constexpr float LOOP_VOLUME = 0.8f;

    explicit OpenAlAudio(std::filesystem::path assetDir);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void PlayEffect(const std::string& clipPath, float volume) override;
    void PlayMusic(const std::string& clipPath, bool loop, float volume) override;
    void StopMusic() override;
    void StartLoop(const std::string& name, const std::string& clipPath, float volume) override;
    void StopLoop(const std::string& name) override;

    // Resumes the page's audio; call it inside a user gesture.
    static void Unlock();

private:
    unsigned Buffer(const std::string& clipPath);

    std::filesystem::path assetDir;
    std::shared_ptr<OpenAlDevice> device;
    std::map<std::string, unsigned> buffers;  // 0 for a clip that could not be read
    std::vector<unsigned> effects;
    size_t nextEffect = 0;
    unsigned music = 0;
    std::map<std::string, unsigned> loops;
};

}  // namespace frontend
