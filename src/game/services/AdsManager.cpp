/*
 * Connects the game to the services of its world: rewarded video, event sending, the social SDK
 * and the configuration that holds their keys. Awake reads the configuration before it starts the
 * other services, and Start tries again before the video provider receives its key. A video
 * request stores a pair of callbacks, and the provider's later report runs at most one of them.
 * Analytics and attribution events all leave through Send, which tags them with the service they
 * are meant for and drops them when the world has no event service.
 */
#include "game/services/AdsManager.h"

#include <climits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/MDL.h"

namespace game {
namespace {
constexpr const char* ANALYTICS = "analytics";
constexpr const char* SECOND = "second";
constexpr const char* ATTRIBUTION = "attribution";
constexpr const char* TOKEN = "token";
constexpr int RV_MILESTONE_10 = 10;
constexpr int RV_MILESTONE_20 = 20;

// Indexes the list without a range check, so the caller must pass a milestone inside the table;
// InTable tells whether it is.
const char* EventName(ATTRIBUTION_EVENT event) {
    return engine::EnumNames<ATTRIBUTION_EVENT>::NAMES[static_cast<size_t>(event)];
}

bool InTable(ATTRIBUTION_EVENT event) {
    int i = static_cast<int>(event);
    return i >= 0 && i < ATTRIBUTION_EVENT_COUNT;
}
}  // namespace

// The services of this manager's own world, which need not be the one being stepped.
engine::ServiceHub* AdsManager::Hub() const {
    // Null without an owner or a world, so callers test the result before they use any service.
    auto owner = OwnerShared();
    engine::World* world = owner ? owner->GetWorld() : nullptr;
    return world ? &world->Services() : nullptr;
}

void AdsManager::Awake() {
    LoadConfiguration();
    StartAnalytics();
    StartSocialSdk();
}

void AdsManager::LoadConfiguration() {
    engine::ServiceHub* hub = Hub();
    // `configured` is set only once a configuration has been found. A call from Awake that comes
    // too early therefore leaves the work to Start, while a successful one makes the later call do
    // nothing.
    if (configured || !hub || !hub->config) return;
    configured = true;
    // A key already set on the manager wins over the configured one.
    if (androidKey.empty()) androidKey = hub->config->appKey;
    LoadAttributionTokens();
}

void AdsManager::StartSocialSdk() {
    engine::ServiceHub* hub = Hub();
    if (!hub || !hub->social) return;
    std::shared_ptr<engine::SocialSdk> sdk = hub->social;
    if (sdk->IsInitialized()) return sdk->ActivateApp();
    // The SDK is a service of the world, so the world outlives its callbacks.
    engine::World* world = OwnerShared()->GetWorld();
    // The SDK receives this callback, so a shared pointer to itself in the capture could keep it
    // alive forever.
    std::weak_ptr<engine::SocialSdk> weakSdk = sdk;
    sdk->Init(
        [weakSdk] {
            auto s = weakSdk.lock();
            if (s && s->IsInitialized())
                s->ActivateApp();
            else
                MDL::LogError("Failed to Initialize the Social SDK");
        },
        // The game stands still while the SDK covers it.
        [world](bool shown) { world->GetTime().timeScale = shown ? 1.0f : 0.0f; });
}

// The local platform has one dependency: somewhere for the events to go. A
// world without any services installed (a bare test world) has no platform to check.
void AdsManager::StartAnalytics() {
    engine::ServiceHub* hub = Hub();
    if (hub && hub->config && !hub->events)
        MDL::LogError("Could not resolve all analytics dependencies: status unavailable");
}

// Uses the configuration without testing it; LoadConfiguration calls this only after finding one.
// Missing tokens are gathered into a single warning instead of one for each milestone.
void AdsManager::LoadAttributionTokens() {
    engine::ServiceHub* hub = Hub();
    std::string missing;
    for (int i = 0; i < ATTRIBUTION_EVENT_COUNT; i++) {
        attributionTokens[i] = hub->config->Token(EventName(static_cast<ATTRIBUTION_EVENT>(i)));
        if (attributionTokens[i].empty())
            missing += std::string(missing.empty() ? "" : ", ") + EventName(static_cast<ATTRIBUTION_EVENT>(i));
    }
    if (!missing.empty()) engine::Log::Warning("attribution: no token configured for " + missing);
}

void AdsManager::Start() {
    LoadConfiguration();  // in case the services were installed after this was created
    if (auto* hub = Hub(); hub && hub->rewardedVideo) hub->rewardedVideo->Init(androidKey);
}

void AdsManager::OnApplicationQuit() { FlushSecondAnalytics(); }

bool AdsManager::IsRewardedVideoReady() const {
    engine::ServiceHub* hub = Hub();
    return hub && hub->rewardedVideo && hub->rewardedVideo->IsReady();
}

void AdsManager::ShowRewardedVideo(Callback onSuccess, Callback onFailed) {
    onSuccessRewarded = std::move(onSuccess);
    onFailedRewarded = std::move(onFailed);
    if (!IsRewardedVideoReady()) return;
    // The show is reported and counted when it is requested, before its outcome is known, so a
    // video that then fails still counts.
    SendAttributionEvent(ATTRIBUTION_EVENT::RV_SHOW);
    CountShow();
    // A report may arrive after this manager is gone; then it is dropped.
    std::weak_ptr<engine::Object> self = weak_from_this();
    Hub()->rewardedVideo->Show([self](engine::RewardedVideoProvider::OUTCOME outcome) {
        if (auto alive = self.lock()) static_cast<AdsManager*>(alive.get())->OnVideoOutcome(outcome);
    });
}

void AdsManager::CountShow() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The count stops at INT_MAX, since adding one more would overflow.
    int count = gm->RV_SHOW() < INT_MAX ? gm->RV_SHOW() + 1 : INT_MAX;
    gm->SetRV_SHOW(count);
    // Equality makes a milestone go out only on the show that reaches it: a stored 9 becomes 10
    // and sends RV_REACHED_10, while the next show gives 11 and sends nothing extra.
    if (count == RV_MILESTONE_10)
        SendAttributionEvent(ATTRIBUTION_EVENT::RV_REACHED_10);
    else if (count == RV_MILESTONE_20)
        SendAttributionEvent(ATTRIBUTION_EVENT::RV_REACHED_20);
}

// Opened, clicked, started, ended and closed reports are heard and ignored: a
// video closed early earns nothing and fails nothing.
void AdsManager::OnVideoOutcome(engine::RewardedVideoProvider::OUTCOME outcome) {
    using OUTCOME = engine::RewardedVideoProvider::OUTCOME;
    if (outcome == OUTCOME::REWARDED)
        OnRewardedVideoRewarded();
    else if (outcome == OUTCOME::FAILED)
        OnRewardedVideoShowFailed();
}

// The callback is taken out before it runs, so one that shows the next video
// keeps the pair it stores.
void AdsManager::OnRewardedVideoRewarded() {
    // A repeated reward report finds the callback already taken and ends here, so one video does
    // not pay twice.
    if (!onSuccessRewarded) return;
    onFailedRewarded = nullptr;
    Callback run = std::move(onSuccessRewarded);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // the check at the top could let a second report through.
    onSuccessRewarded = nullptr;
    run();
}

void AdsManager::OnRewardedVideoShowFailed() {
    if (!onFailedRewarded) return;
    // Mirrors the reward path: the first outcome drops the opposite callback, so a late reward
    // cannot follow a failure.
    onSuccessRewarded = nullptr;
    Callback run = std::move(onFailedRewarded);
    onFailedRewarded = nullptr;
    run();
}

void AdsManager::Send(const char* service, const std::string& name, Parameters parameters) {
    engine::ServiceHub* hub = Hub();
    if (hub && hub->events) hub->events->Send({service, name, std::move(parameters)});
}

void AdsManager::SendAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Send(ANALYTICS, name, {{parameter, value}});
}

void AdsManager::SendAnalyticsEvent(const std::string& name, const Parameters& parameters) {
    Send(ANALYTICS, name, parameters);
}

void AdsManager::SendAnalyticsEvent(const std::string& name) { Send(ANALYTICS, name, {}); }

void AdsManager::SendSecondAnalyticsEvent(const std::string& name, const Parameters& values) {
    Send(SECOND, name, values);
    // Flushed at once instead of waiting for the flush at quit. The flush acts on the event
    // service that the other kinds of event share.
    FlushSecondAnalytics();
}

void AdsManager::FlushSecondAnalytics() {
    engine::ServiceHub* hub = Hub();
    if (hub && hub->events) hub->events->Flush();
}

void AdsManager::SendAttributionEvent(ATTRIBUTION_EVENT event) {
    std::string token = GetAttributionToken(event);
    if (token.empty()) {
        // Before the configuration is read every token is empty, so the event is dropped without a
        // warning. The range test must come before EventName, which would otherwise read past its
        // list.
        if (configured && InTable(event))
            engine::Log::Warning(std::string("attribution: ") + EventName(event) + " has no token; not sent");
        return;
    }
    Send(ATTRIBUTION, EventName(event), {{TOKEN, token}});
}

std::string AdsManager::GetAttributionToken(ATTRIBUTION_EVENT event) const {
    // A value outside the table gives the same empty string as a missing token, so
    // SendAttributionEvent handles both in one branch.
    return InTable(event) ? attributionTokens[static_cast<size_t>(event)] : std::string();
}

void AdsManager::SendLevelEndAttribution(int level) {
    SendAttributionEvent(ATTRIBUTION_EVENT::LEVEL_END);
    // Ending level 20 sends LEVEL_END and then LEVEL_20_REACHED; ending level 21 sends LEVEL_END
    // alone.
    if (auto milestone = LevelMilestone(level)) SendAttributionEvent(*milestone);
}

std::optional<ATTRIBUTION_EVENT> AdsManager::LevelMilestone(int level) {
    // Only exact levels match, so 40 has no milestone, and a milestone level that was passed over
    // is not made up for later.
    switch (level) {
        case 10: return ATTRIBUTION_EVENT::LEVEL_10_REACHED;
        case 20: return ATTRIBUTION_EVENT::LEVEL_20_REACHED;
        case 30: return ATTRIBUTION_EVENT::LEVEL_30_REACHED;
        case 50: return ATTRIBUTION_EVENT::LEVEL_50_REACHED;
        case 100: return ATTRIBUTION_EVENT::LEVEL_100_REACHED;
        default: return std::nullopt;
    }
}

void AdsManager::Reflect(engine::Reflector& r) {
    r.Property<bool>("IsRewardedVideoReady", [this] { return IsRewardedVideoReady(); });
    r.Method("FlushSecondAnalytics", [this] { FlushSecondAnalytics(); });
}

}  // namespace game
