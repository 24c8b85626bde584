#include "game/presentation/ResourceManager.h"

#include "engine/reflect/Reflector.h"

namespace game {

void ResourceManager::ChangeBackground(engine::Camera*) { counter++; }

void ResourceManager::Reflect(engine::Reflector& r) {
    r.Field("maxColor", maxColor);
    r.Field("counter", counter);
    r.Values("names", names);
    r.Values("usedName", usedName);
    r.Method("ReloadName", [this] { ReloadName(); });
}

}  // namespace game
