#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/services/Services.h"

namespace engine {

// The local stand-in of the ad-mediation service. Its readiness and outcome are
// set from outside (the console, a test, the desktop's sponsor card); a video
// stays on show until Finish() ends it. Every report reaches the game through
// Poll() on a frame after the one it happened on, never inside the call that
// caused it, as a real service posting to the main thread would.
class LocalRewardedVideo : public RewardedVideoProvider {
public:
    enum class MODE { READY, NOT_READY, FAIL };
    // `frame` reads the world's frame count; reports wait for a later frame.
    // Without it, each Poll() counts as a frame.
    explicit LocalRewardedVideo(std::function<long long()> frame);

    bool IsReady() const override { return mode != MODE::NOT_READY; }
    void Show(std::function<void(OUTCOME)> done) override;
    void Init(const std::string& appKey) override;
    void Poll() override;

    void SetMode(MODE value) { mode = value; }
    MODE Mode() const { return mode; }
    bool OnShow() const { return static_cast<bool>(showing); }
    // Ends the video on show as REWARDED or CLOSED; false when none is on show.
    bool Finish(OUTCOME outcome);
    bool Initialized() const { return initialized; }
    // The app key it was started with, masked.
    const std::string& MaskedKey() const { return maskedKey; }
    int ShowCount() const { return shows; }

private:
    struct Report {
        long long frame;
        OUTCOME outcome;
        std::function<void(OUTCOME)> done;
    };
    void Post(OUTCOME outcome, std::function<void(OUTCOME)> done);
    long long Now() const { return frame ? frame() : polls; }

    std::function<long long()> frame;
    MODE mode = MODE::READY;
    std::function<void(OUTCOME)> showing;  // the callback of the video on show
    std::deque<Report> reports;
    bool initialized = false;
    std::string maskedKey;
    int shows = 0;
    long long polls = 0;
};

}  // namespace engine
