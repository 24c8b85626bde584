#include "engine/services/LocalRewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/services/ServiceConfig.h"

namespace engine {

LocalRewardedVideo::LocalRewardedVideo(std::function<long long()> frame) : frame(std::move(frame)) {}

void LocalRewardedVideo::Init(const std::string& appKey) {
    initialized = true;
    maskedKey = ServiceConfig::Masked(appKey);
    if (appKey.empty()) Log::Warning("ad mediation started without an app key");
}

// A provider can show one video at a time, so a second show while one is on
// screen fails, as does every show while no video is available.
void LocalRewardedVideo::Show(std::function<void(OUTCOME)> done) {
    if (mode != MODE::READY || showing) {
        Post(OUTCOME::FAILED, std::move(done));
        return;
    }
    shows++;
    showing = done ? std::move(done) : [](OUTCOME) {};
}

bool LocalRewardedVideo::Finish(OUTCOME outcome) {
    if (!showing || outcome == OUTCOME::FAILED) return false;
    Post(outcome, std::move(showing));
    showing = nullptr;
    return true;
}

void LocalRewardedVideo::Post(OUTCOME outcome, std::function<void(OUTCOME)> done) {
    reports.push_back({Now(), outcome, std::move(done)});
}

void LocalRewardedVideo::Poll() {
    polls++;
    long long now = Now();
    // A report may show the next video; that one's report waits for its own later frame.
    while (!reports.empty() && reports.front().frame < now) {
        Report report = std::move(reports.front());
        reports.pop_front();
        if (report.done) report.done(report.outcome);
    }
}

}  // namespace engine
