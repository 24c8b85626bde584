#include "engine/services/LocalServices.h"

#include <memory>

#include "engine/scene/World.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalSaveTransfer.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/ServiceConfig.h"

namespace engine {
namespace {
// Hands the rewarded-video provider its frame, whichever provider is installed.
// It runs in the input phase, so a report is seen by that frame's updates, as a tap is.
class ServicePump final : public WorldSystem {
public:
    explicit ServicePump(World& world) : world(world) {}
    void InputPhase() override {
        if (auto& video = world.Services().rewardedVideo) video->Poll();
    }

private:
    World& world;
};
}  // namespace

void InstallLocalServices(World& world) {
    ServiceHub& hub = world.Services();
    hub.config = std::make_shared<const ServiceConfig>(ServiceConfig::Load(world.Prefs().Folder()));
    hub.audio = std::make_shared<RecordingAudio>();
    hub.haptics = std::make_shared<RecordingHaptics>();
    World* w = &world;  // the hub lives inside the world, so the world outlives these
    hub.rewardedVideo = std::make_shared<LocalRewardedVideo>([w] { return w->GetTime().frameCount; });
    hub.events = std::make_shared<EventLog>(world.Prefs().Folder(), [w] { return w->Now(); });
    hub.social = std::make_shared<LocalSocialSdk>();
    hub.saveTransfer = std::make_shared<LocalSaveTransfer>(world.Prefs().Folder());
    if (!world.System<ServicePump>())
        world.AddSystem(World::SystemSlot::SERVICES, std::make_shared<ServicePump>(world));
}

}  // namespace engine
