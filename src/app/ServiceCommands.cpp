/*
 * Adds console commands that steer the local ad provider and print what the event, sound and
 * haptics recorders hold. Each command looks its service up in the current world and casts it to
 * the local type, so a run with another backend gets an error instead of output. The three
 * printing commands pass their recorder through a Reader, which remembers it across a restart.
 * That memory is one Readers object shared by the registered handlers.
 */
#include "app/ServiceCommands.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Console.h"
#include "engine/scene/World.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "game/core/Const.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SFX.h"

namespace app {
namespace {
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;
using MODE = engine::LocalRewardedVideo::MODE;

// The recorder a command read last. A restart makes a new world with new
// recorders; holding the old one lets its unread lines (the quit's among them)
// still be printed. Only its lines are read: it is never sent anything again.
template <class T>
struct Reader {
    std::shared_ptr<T> last;

    // Lines of the previous recorder, then of `current`; nullopt when there is none.
    template <class Take>
    std::optional<std::vector<std::string>> Read(const std::shared_ptr<T>& current, Take take) {
        // Suppose recorder A was read last and a restart put B in its place: A's remaining lines
        // come first, then B's, and B is remembered. If the new world has no recorder, A's lines
        // are returned once, `last` becomes null and the next call gives nullopt.
        if (!current && !last) return std::nullopt;
        std::vector<std::string> lines;
        // Without the comparison, a recorder that has not changed would be asked for its lines
        // twice in one call.
        if (last && last != current) lines = take(*last);
        last = current;
        if (current)
            for (auto& line : take(*current)) lines.push_back(std::move(line));
        return lines;
    }
};

struct Readers {
    Reader<engine::EventLog> events;
    Reader<engine::RecordingAudio> sounds;
    Reader<engine::RecordingHaptics> haptics;
};

// Reports the error itself, so a caller that gets false only has to return.
bool NoArguments(Console& c, std::string_view word, std::string_view args) {
    if (args.empty()) return true;
    c.Error(std::string(word) + " takes no arguments");
    return false;
}

void PrintAll(Console& c, const std::vector<std::string>& lines) {
    for (const auto& line : lines) c.Print(line);
}

// Effects are recorded by clip path; the console names them by their SFX value.
std::string SfxName(const std::string& clipPath) {
    // Built once, on the first lookup. The loop is bounded by both the effect count and the length
    // of the name list, so `list[i]` stays in range if the two differ. A clip path that is not in
    // the map is shown by its file name.
    static const std::map<std::string, std::string> NAMES = [] {
        std::map<std::string, std::string> names;
        const auto& list = engine::EnumNames<game::SFX>::NAMES;
        for (int i = 0; i < game::Const::TOTAL_SFX && i < static_cast<int>(list.size()); i++)
            names[game::Const::SFX_PATH + game::AudioManager::SBSFX(i)] = list[i];
        return names;
    }();
    auto it = NAMES.find(clipPath);
    return it != NAMES.end() ? it->second : engine::RecordingAudio::FileName(clipPath);
}

void AdsCommand(Console& c, std::string_view args) {
    // The cast gives null both for a missing provider and for one of another type, and the two
    // share one error.
    auto video = std::dynamic_pointer_cast<engine::LocalRewardedVideo>(c.Host().GetWorld().Services().rewardedVideo);
    if (!video) return c.Error("no local ad provider in this run");
    if (args == "ready") return video->SetMode(MODE::READY);
    if (args == "notready") return video->SetMode(MODE::NOT_READY);
    if (args == "fail") return video->SetMode(MODE::FAIL);
    if (args == "reward" || args == "close") {
        // Ending a video needs one on show; Finish returns false otherwise, and that becomes the
        // error.
        if (!video->Finish(args == "reward" ? OUTCOME::REWARDED : OUTCOME::CLOSED)) c.Error("no video on show");
        return;
    }
    c.Error("ads needs ready, notready, fail, reward or close");
}

void EventsCommand(Console& c, std::string_view args, Readers& readers) {
    if (!NoArguments(c, "events", args)) return;
    auto log = std::dynamic_pointer_cast<engine::EventLog>(c.Host().GetWorld().Services().events);
    auto lines = readers.events.Read(log, [](engine::EventLog& l) { return l.TakeLines(); });
    if (!lines) return c.Error("events are not recorded in this run");
    PrintAll(c, *lines);
}

void SoundsCommand(Console& c, std::string_view args, Readers& readers) {
    if (!NoArguments(c, "sounds", args)) return;
    auto audio = std::dynamic_pointer_cast<engine::RecordingAudio>(c.Host().GetWorld().Services().audio);
    auto lines = readers.sounds.Read(audio, [](engine::RecordingAudio& a) { return a.TakeLines(SfxName); });
    if (!lines) return c.Error("sounds are not recorded in this run");
    PrintAll(c, *lines);
}

void HapticsCommand(Console& c, std::string_view args, Readers& readers) {
    if (!NoArguments(c, "haptics", args)) return;
    auto haptics = std::dynamic_pointer_cast<engine::RecordingHaptics>(c.Host().GetWorld().Services().haptics);
    auto lines = readers.haptics.Read(haptics, [](engine::RecordingHaptics& h) { return h.TakeLines(); });
    if (!lines) return c.Error("haptics are not recorded in this run");
    PrintAll(c, *lines);
}
}  // namespace

void RegisterServiceCommands(Console& console) {
    // The handlers hold this by shared pointer because they outlive this function. Each call makes
    // its own Readers, so two consoles do not share what was read last.
    auto readers = std::make_shared<Readers>();
    console.AddCommand("ads", AdsCommand);
    console.AddCommand("events", [readers](Console& c, std::string_view a) { EventsCommand(c, a, *readers); });
    console.AddCommand("sounds", [readers](Console& c, std::string_view a) { SoundsCommand(c, a, *readers); });
    console.AddCommand("haptics", [readers](Console& c, std::string_view a) { HapticsCommand(c, a, *readers); });
}

}  // namespace app
