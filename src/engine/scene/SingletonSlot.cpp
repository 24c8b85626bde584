/*
 * Passes each call through to World and holds no state of its own.
 */
#include "engine/scene/SingletonSlot.h"

#include "engine/scene/World.h"

namespace engine::singletons {

// Null on a thread with no World::Scope open.
World* CurrentWorld() { return World::Current(); }

uint64_t WorldId(const World& world) { return world.Id(); }

// A type's first request creates its slot.
SingletonSlot& SlotOf(World& world, std::type_index type) { return world.Singleton(type); }

const std::vector<std::shared_ptr<GameObject>>& Roots(const World& world) { return world.Roots(); }

std::shared_ptr<GameObject> CreateObject(World& world, std::string name) { return world.CreateObject(std::move(name)); }

}  // namespace engine::singletons
