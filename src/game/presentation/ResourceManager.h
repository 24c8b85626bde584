#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Singleton.h"

namespace game {

// A holder of look tables placed in the scene: colours, names, and the meshes,
// renderers and materials of troops, zombies and hostages. Our meshes are unit
// primitives and our materials flat colours, so the tables hold those.
class ResourceManager : public Singleton<ResourceManager> {
public:
    static constexpr const char* TYPE_NAME = "ResourceManager";

    void Awake() override { maxColor = 5; }
    void Reflect(engine::Reflector& r) override;
    // Counts calls; the background itself never changes.
    void ChangeBackground(engine::Camera* cam);
    void ReloadName() { usedName = names; }

    std::vector<engine::Color> color;
    std::vector<std::string> names;
    std::vector<std::string> usedName;
    std::vector<engine::PRIMITIVE> CharacterMesh, EnemyMesh, HostageMesh;
    std::vector<engine::Ref<engine::MeshRenderer>> CharacterMeshRender, EnemyMeshRender, HostageMeshRender;
    std::vector<engine::Color> hostageMaterial, clothMaterial, hatMaterial;
    int maxColor = 5;
    int counter = 0;
};

}  // namespace game
