#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Sound output. Headless runs record what plays; the window plays it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayEffect(const std::string& clipPath, float volume) = 0;
    virtual void PlayMusic(const std::string& clipPath, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StartLoop(const std::string& name, const std::string& clipPath, float volume) = 0;
    virtual void StopLoop(const std::string& name) = 0;
};

// Haptic feedback with its enable switch.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds) = 0;
    bool enabled = true;
};

// Rewarded videos from a local provider whose readiness and outcome can be set.
class RewardedVideoProvider {
public:
    enum class OUTCOME { REWARDED, CLOSED, FAILED };
    virtual ~RewardedVideoProvider() = default;
    virtual bool IsReady() const = 0;
    // Shows a video; `done` is called later on the main thread with the outcome.
    virtual void Show(std::function<void(OUTCOME)> done) = 0;
    // Registers the app under its key for the rewarded-video ad unit.
    virtual void Init(const std::string& /*appKey*/) {}
    // Delivers the reports that are due; the frame loop calls it once a frame.
    virtual void Poll() {}
};

// One analytics or attribution event with text parameters.
struct AnalyticsEvent {
    std::string service;  // "analytics", "second" or "attribution"
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// Receives the events of the two analytics services and the attribution tracker.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
    // Sends what the buffering services hold ("second" holds its events until then).
    virtual void Flush() {}
};

// The social SDK: started once, then told each time the app becomes active.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `onHide(shown)` is called whenever the SDK covers or uncovers the game.
    virtual void Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) = 0;
    virtual void ActivateApp() = 0;
};

// The save as a file the player keeps, to carry it to another device, browser or
// front end: written out on request, and read back when the player picks one. The
// game checks what comes in; this only carries text.
class SaveTransfer {
public:
    struct Incoming {
        bool ok = false;
        std::string text;   // the file's content when ok
        std::string error;  // why there is none otherwise, for the player
    };
    static constexpr const char* FILE_NAME = "outpost16-save.json";
    virtual ~SaveTransfer() = default;
    // Hands the save's text out: true with where it went in `note`, false with why not.
    virtual bool Export(const std::string& text, std::string& note) = 0;
    // Asks for a save to import; it arrives through TakeImport, perhaps frames later.
    virtual void RequestImport() = 0;
    // The import asked for, once it is there; nothing while none is waiting.
    virtual std::optional<Incoming> TakeImport() = 0;
};

// The scene's height fog and directional light, switched and coloured by the menus.
struct SceneLighting {
    bool fogEnabled = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1};
    Color lightColor{1, 1, 1, 1};
    Vec3 lightDirection{0.3f, -1, 0.4f};
    // The extras a slow device gives up first (see ScreenOptimizer): the blob
    // shadows under units and props, and the rim light that lifts them from the ground.
    bool shadows = true;
    bool rimLight = true;
};

}  // namespace engine
