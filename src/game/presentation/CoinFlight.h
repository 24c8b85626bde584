#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Coins that burst from a point of the canvas and fly one after another to
// another point, as the reward screens pay. Only a picture: the money has
// been paid by whoever asks for the flight.
class CoinFlight : public engine::Behaviour<CoinFlight> {
public:
    static constexpr const char* TYPE_NAME = "CoinFlight";
    static constexpr float BURST_SECONDS = 0.2f;
    static constexpr float HOLD_SECONDS = 0.3f;    // from the start until the coins set off
    static constexpr float FLIGHT_SECONDS = 0.3f;  // of the first coin; each next one 0.1 s longer
    static constexpr float FLIGHT_STEP = 0.1f;
    static constexpr float BURST_RADIUS = 110;  // canvas units

    // The coin images, anchored at the lower-left corner of a rect that covers the canvas.
    std::vector<engine::Ref<engine::RectTransform>> coins;

    // Flies the coins from `from` to `to`, canvas points; a new flight restarts them.
    void Fly(engine::Vec2 from, engine::Vec2 to);
    bool Flying() const { return flying; }
    // Where coin `index` stands `t` real seconds into a flight from `from` to `to`.
    static engine::Vec2 CoinAt(int index, int count, float t, engine::Vec2 from, engine::Vec2 to);
    // Seconds from the start until the last of `count` coins lands.
    static float Duration(int count);

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Place();
    engine::Vec2 from, to;
    float elapsed = 0;
    bool flying = false;
};

}  // namespace game
