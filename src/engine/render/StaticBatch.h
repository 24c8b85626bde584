#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Marks scenery that never changes once shown: nothing under this object moves,
// changes colour or is switched on or off. The renderer may then merge its
// meshes once, at first sight, and draw them together instead of gathering each
// every frame. It looks again only when this object itself is moved or replaced.
class StaticBatch final : public Behaviour<StaticBatch> {
public:
    static constexpr const char* TYPE_NAME = "StaticBatch";
};

}  // namespace engine
