#pragma once

namespace game {

// Resource folders and content counts shared across the game.
struct Const {
    static inline constexpr const char* UI_PATH = "Prefabs/UI/";
    static inline constexpr const char* SFX_PATH = "Audio/SFX/";
    static inline constexpr const char* BGM_PATH = "Audio/BGM/";
    static inline constexpr const char* PARTICLE_PATH = "Prefabs/VFX/";
    // Followed directly by the stage number, e.g. "Prefabs/Stages/Stage3".
    static inline constexpr const char* STAGE_PATH = "Prefabs/Stages/Stage";

    static inline constexpr int TOTAL_SFX = 18;
    static inline constexpr int TOTAL_BGM = 2;
    static inline constexpr int TOTAL_LEVEL = 4;
};

}  // namespace game
