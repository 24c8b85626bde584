/*
 * Counts background requests and exposes the look tables to the reflector: names and renderers
 * directly, some of the other tables by their size alone.
 */
#include "game/presentation/ResourceManager.h"

#include "engine/reflect/Reflector.h"

namespace game {

void ResourceManager::ChangeBackground(engine::Camera*) { counter++; }

void ResourceManager::Reflect(engine::Reflector& r) {
    r.Field("maxColor", maxColor);
    r.Field("counter", counter);
    r.Values("names", names);
    r.Values("usedName", usedName);
    r.Refs("CharacterMeshRender", CharacterMeshRender);
    r.Refs("EnemyMeshRender", EnemyMeshRender);
    r.Refs("HostageMeshRender", HostageMeshRender);
    // The sizes are computed when the getter runs, so they follow later changes to the vectors;
    // they are narrowed to int for the property type.
    r.Property<int>("colorCount", [this] { return static_cast<int>(color.size()); });
    r.Property<int>("CharacterMeshCount", [this] { return static_cast<int>(CharacterMesh.size()); });
    r.Property<int>("EnemyMeshCount", [this] { return static_cast<int>(EnemyMesh.size()); });
    r.Method("ReloadName", [this] { ReloadName(); });
}

}  // namespace game
