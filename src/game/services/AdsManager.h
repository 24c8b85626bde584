#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ServiceHub.h"
#include "game/core/Singleton.h"
#include "game/services/ATTRIBUTION_EVENT.h"

namespace game {

// The game's one gateway to the outside services: rewarded videos from the ad
// mediation, the two analytics services, the attribution tracker and the social
// SDK. Install the world's services before adding it; missing backends make
// every call a quiet no-op.
class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* TYPE_NAME = "AdsManager";
    using Callback = std::function<void()>;
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Whether the ad mediation has a rewarded video available now.
    bool IsRewardedVideoReady() const;
    // Stores the pair (replacing an earlier one). With a video ready it sends
    // RV_SHOW, counts the show in GameManager.RV_SHOW (RV_REACHED_10 / _20 at 10
    // and 20) and shows it; at most one of the two callbacks runs, on a later frame.
    // Without a video nothing else happens and neither runs.
    void ShowRewardedVideo(Callback onSuccess, Callback onFailed);

    // The analytics service: an event with one, several (in order) or no parameters.
    void SendAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value);
    void SendAnalyticsEvent(const std::string& name, const Parameters& parameters);
    void SendAnalyticsEvent(const std::string& name);
    // The second analytics service: the report, then at once the request to send what it holds.
    void SendSecondAnalyticsEvent(const std::string& name, const Parameters& values);
    // Sends what the second service holds; also done when the application quits.
    void FlushSecondAnalytics();

    // Tracks `event` under its token; an event without a token is not sent.
    void SendAttributionEvent(ATTRIBUTION_EVENT event);
    // The configured token, or "" for a value outside the table.
    std::string GetAttributionToken(ATTRIBUTION_EVENT event) const;
    // A normal level was won: LEVEL_END, then LEVEL_<level>_REACHED when it is a milestone.
    void SendLevelEndAttribution(int level);
    // The milestone reached by winning `level`: 10, 20, 30, 50 and 100 have one.
    static std::optional<ATTRIBUTION_EVENT> LevelMilestone(int level);

    // Reports of the ad mediation on the main thread.
    void OnRewardedVideoRewarded();
    void OnRewardedVideoShowFailed();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void Reflect(engine::Reflector& r) override;

    Callback onSuccessRewarded;
    Callback onFailedRewarded;
    // The ad app key; taken from services.json when left empty. Never printed in the clear.
    std::string androidKey;

private:
    engine::ServiceHub* Hub() const;
    void StartSocialSdk();
    void StartAnalytics();
    void LoadConfiguration();
    void LoadAttributionTokens();
    void CountShow();
    void OnVideoOutcome(engine::RewardedVideoProvider::OUTCOME outcome);
    void Send(const char* service, const std::string& name, Parameters parameters);

    std::array<std::string, ATTRIBUTION_EVENT_COUNT> attributionTokens;
    bool configured = false;
};

}  // namespace game
