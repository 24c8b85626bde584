/*
 * Plays the sound and vibrates independently: a missing audio manager, world or haptics service
 * skips just its own part.
 */
#include "game/ui/TapFeedback.h"

#include "engine/scene/World.h"
#include "game/presentation/AudioManager.h"

namespace game {

void TapFeedback::Tap(SFX sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
    Haptic();
}

void TapFeedback::Haptic() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    auto& haptics = world->Services().haptics;
    if (haptics && haptics->enabled) haptics->Vibrate(HAPTIC_MS);
}

}  // namespace game
