#pragma once
#include <memory>

#include "engine/services/ServiceConfig.h"
#include "engine/services/Services.h"

namespace engine {

// The outside services of one world. The headless runner and the tests use the
// local recording backends; the window swaps in real audio.
struct ServiceHub {
    std::shared_ptr<AudioOutput> audio;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<RewardedVideoProvider> rewardedVideo;
    std::shared_ptr<EventSink> events;
    std::shared_ptr<SocialSdk> social;
    std::shared_ptr<SaveTransfer> saveTransfer;
    // App key and attribution tokens; empty values when no configuration was found.
    std::shared_ptr<const ServiceConfig> config;
    SceneLighting lighting;
};

}  // namespace engine
