/*
 * Swaps a world's audio for a recorder that wraps the given speakers, installs the video card and
 * lets the back key close it; everything is held by the world.
 */
#include "frontend/PlayerWorld.h"

#include "engine/scene/World.h"
#include "engine/services/RecordingAudio.h"
#include "frontend/VideoCard.h"

namespace frontend {

void PlayerWorld::Setup(engine::World& world, std::shared_ptr<engine::AudioOutput> speakers,
                        std::shared_ptr<engine::SaveTransfer> transfer) {
    world.Services().audio = std::make_shared<engine::RecordingAudio>(std::move(speakers));
    // With no transfer given, the world's service stays as it was.
    if (transfer) world.Services().saveTransfer = std::move(transfer);
    VideoCard::Install(world);
}

bool PlayerWorld::TakeBackKey(engine::World& world) {
    VideoCard* card = world.System<VideoCard>();
    if (!card || !card->Showing()) return false;
    engine::World::Scope scope(world);
    card->Close();
    return true;
}

}  // namespace frontend
