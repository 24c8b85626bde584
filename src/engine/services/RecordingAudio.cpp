#include "engine/services/RecordingAudio.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
constexpr const char* MUSIC = "MUSIC";

std::string Upper(std::string text) {
    // Taken as unsigned char because toupper is undefined for most negative values, which a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

void RecordingAudio::Record(KIND kind, std::string what) {
    // Drops the oldest entry at the limit, so a run that never reads its lines keeps the latest
    // ones.
    if (entries.size() >= LineJournal::MAX_LINES) entries.pop_front();
    entries.push_back({kind, std::move(what)});
}

void RecordingAudio::PlayEffect(const std::string& clipPath, float volume) {
    Record(KIND::EFFECT, clipPath);
    if (next) next->PlayEffect(clipPath, volume);
}

// Playing restarts the music even when it already plays, so every call is a start.
void RecordingAudio::PlayMusic(const std::string& clipPath, bool loop, float volume) {
    musicPlaying = true;
    Record(KIND::START, MUSIC);
    if (next) next->PlayMusic(clipPath, loop, volume);
}

// Stopping silence is no sound at all, so only a real stop is recorded.
void RecordingAudio::StopMusic() {
    if (musicPlaying) Record(KIND::STOP, MUSIC);
    musicPlaying = false;
    if (next) next->StopMusic();
}

void RecordingAudio::StartLoop(const std::string& name, const std::string& clipPath, float volume) {
    loops.insert(name);
    Record(KIND::START, Upper(name));
    if (next) next->StartLoop(name, clipPath, volume);
}

void RecordingAudio::StopLoop(const std::string& name) {
    // erase returns 0 for a loop that is not running, so a repeated stop adds no line but still
    // reaches next.
    if (loops.erase(name) > 0) Record(KIND::STOP, Upper(name));
    if (next) next->StopLoop(name);
}

std::vector<std::string> RecordingAudio::TakeLines(const EffectNamer& namer) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const Entry& e : entries) {
        if (e.kind == KIND::EFFECT)
            lines.push_back(namer ? namer(e.what) : FileName(e.what));
        else
            lines.push_back(e.what + (e.kind == KIND::START ? " START" : " STOP"));
    }
    entries.clear();
    return lines;
}

std::string RecordingAudio::FileName(const std::string& clipPath) {
    size_t slash = clipPath.find_last_of('/');
    return slash == std::string::npos ? clipPath : clipPath.substr(slash + 1);
}

}  // namespace engine
