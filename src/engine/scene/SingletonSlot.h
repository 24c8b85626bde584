#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;

// Per-type state of the managers' singleton accessors, one per type in each world.
struct SingletonSlot {
    std::weak_ptr<Component> instance;
    bool applicationIsQuitting = false;
};

// The little of a world the managers' singleton accessor reads, out of line:
// that accessor is a template in a header most of the game includes, and were
// it to include World.h, every change there would rebuild most of the game.
namespace singletons {
World* CurrentWorld();
uint64_t WorldId(const World& world);
// Slots never move once made, so a caller may keep one for that world's id.
SingletonSlot& SlotOf(World& world, std::type_index type);
const std::vector<std::shared_ptr<GameObject>>& Roots(const World& world);
std::shared_ptr<GameObject> CreateObject(World& world, std::string name);
}  // namespace singletons

}  // namespace engine
