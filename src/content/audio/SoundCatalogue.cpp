/*
 * Registers a clip with its length for each numbered effect, the background music and the
 * flamethrower.
 */
#include "content/audio/SoundCatalogue.h"

#include "engine/scene/World.h"
#include "game/core/Const.h"
#include "game/presentation/AudioManager.h"

namespace content {

void SoundCatalogue::Register(engine::World& world) {
    auto add = [&](const std::string& path, float length) { world.Resources().RegisterClip(path, {path, length}); };
    // SBSFX comes from AudioManager itself, so numbered names are not spelled out twice.
    for (int i = 0; i < game::Const::TOTAL_SFX; i++) add(game::Const::SFX_PATH + game::AudioManager::SBSFX(i), 0.4f);
    add(std::string(game::Const::BGM_PATH) + "BGM", 32.0f);
    add(std::string(game::Const::SFX_PATH) + "Flamethrower", 1.0f);
}

}  // namespace content
