#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Reflector.h"
#include "engine/reflect/Value.h"

namespace engine {
class World;
}

namespace app {

// Why a console path could not be used.
struct PathError {
    std::string message;
    // The path may work later (a dead reference, a list still short), so `until` keeps waiting.
    bool transient = false;
};

template <class T>
struct PathOutcome {
    std::optional<T> value;
    PathError error;
    bool Ok() const { return value.has_value(); }
};

// What a path ends on.
struct PathTarget {
    enum class Kind { VALUE, OBJECT, METHOD };
    Kind kind = Kind::VALUE;
    engine::Value value;                     // VALUE: as read
    engine::Reflector::Setter setter;        // VALUE: empty when read-only
    std::function<void()> method;            // METHOD
    std::shared_ptr<engine::Object> object;  // OBJECT: the object; else the one holding the member
};

// Finds fields, properties, objects and operations of a world by the game's own
// names: `GameManager.Money`, `uiMenu.armyBase[0]`, `levelController.player.bullet`,
// `Time.timeScale`. Every public call runs inside a scope of the world, so the
// game's singleton accessors reach it.
class PathResolver {
public:
    static constexpr float MAX_TIME_SCALE = 100.0f;

    explicit PathResolver(engine::World& world) : world(world) {}

    // The target of `path`; its getters and setters are for use within the same frame.
    PathOutcome<PathTarget> Resolve(std::string_view path) const;
    // What `get` prints (a value as text, an object's console text).
    PathOutcome<std::string> Get(std::string_view path) const;
    // Whether the scene object at `path` is active in the scene.
    PathOutcome<bool> Shown(std::string_view path) const;
    // Parses `text` into the kind of the current value and writes it through the setter.
    std::optional<PathError> Set(std::string_view path, const std::string& text) const;
    std::optional<PathError> Call(std::string_view path) const;

private:
    engine::World& world;
};

}  // namespace app
