#pragma once
#include <cstdint>
#include <filesystem>

#include "engine/scene/Screen.h"
#include "engine/time/Time.h"

namespace engine {

// What a world is made with: where its store lives, its random seed, the device
// clock's start and the screen.
struct WorldOptions {
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    Instant clockStart{};
    Screen screen{};
};

}  // namespace engine
