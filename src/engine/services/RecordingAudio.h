#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/LineJournal.h"
#include "engine/services/Services.h"

namespace engine {

// Headless sound output: records what plays. Effects are recorded by clip path
// and named when read back; the music and named loops as "MUSIC START",
// "FLAME STOP" and so on. Given a `next` output it also passes every call on,
// so a window run can keep the record while its speakers play.
class RecordingAudio final : public AudioOutput {
public:
    // Turns an effect's clip path into the name printed for it.
    using EffectNamer = std::function<std::string(const std::string& clipPath)>;

    explicit RecordingAudio(std::shared_ptr<AudioOutput> next = nullptr) : next(std::move(next)) {}

    void PlayEffect(const std::string& clipPath, float volume) override;
    void PlayMusic(const std::string& clipPath, bool loop, float volume) override;
    void StopMusic() override;
    void StartLoop(const std::string& name, const std::string& clipPath, float volume) override;
    void StopLoop(const std::string& name) override;

    // What played since the previous call, one line each, in order. Effects are
    // named by `namer`, by default the clip's file name ("Audio/SFX/Accept" -> "Accept").
    std::vector<std::string> TakeLines(const EffectNamer& namer = FileName);
    bool MusicPlaying() const { return musicPlaying; }
    bool LoopRunning(std::string_view name) const { return loops.find(std::string(name)) != loops.end(); }

    static std::string FileName(const std::string& clipPath);

private:
    enum class KIND { EFFECT, START, STOP };
    struct Entry {
        KIND kind;
        std::string what;  // the clip path of an effect, else the upper-case source name
    };
    void Record(KIND kind, std::string what);

    std::shared_ptr<AudioOutput> next;
    std::deque<Entry> entries;  // bounded as LineJournal is
    bool musicPlaying = false;
    std::set<std::string> loops;
};

}  // namespace engine
