#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/Singleton.h"

namespace game {

// Floating numbers over the zombies that are hit: each rises and fades for a
// moment. The labels come from a fixed pool, so a crowd of zombies under fire
// costs at most POOL_SIZE labels; when all are in the air the oldest is reused.
class DamageNumbers : public Singleton<DamageNumbers> {
public:
    static constexpr const char* TYPE_NAME = "DamageNumbers";
    static constexpr int POOL_SIZE = 24;
    static constexpr float LIFETIME = 0.7f;  // seconds of game time
    static constexpr float RISE = 2.5f;      // world units over the lifetime
    static constexpr float FONT_SIZE = 56;
    static constexpr float LABEL_SCALE = 0.045f;  // canvas units to world units
    static constexpr engine::Color NORMAL{1, 1, 1, 1};
    static constexpr engine::Color LETHAL{1, 0.82f, 0.2f, 1};

    // Shows `damage` at world position `at`; a lethal hit is drawn larger, in gold.
    void Show(engine::Vec3 at, float damage, bool lethal);
    // The whole-number text of a hit: at least 1, so a graze still reads.
    static std::string Text(float damage);
    // Numbers in the air now.
    int Active() const;
    // The label of pool entry `index`, for tests; nullptr outside the pool.
    const engine::Label* LabelAt(int index) const;

    void Update() override;

private:
    struct Entry {
        std::shared_ptr<engine::GameObject> node;
        engine::Label* label = nullptr;
        engine::Vec3 start;
        float age = 0;
        float scale = 1;
        bool live = false;
    };
    void FillPool();
    Entry& Take();
    static void Place(Entry& entry);

    std::vector<Entry> pool;
    int next = 0;  // the oldest entry, reused when every one is live
};

}  // namespace game
