/*
 * Moves a set of coins as a pure function of the elapsed time. Fly stores the end points and
 * resets the clock, Update advances it in unscaled time, and Place asks CoinAt for each coin still
 * in the air. Once Duration has passed, the whole object is switched off and updates pause.
 */
#include "game/presentation/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {
constexpr float TURN = 6.2831853f;

float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InQuad(float t) { return t * t; }
}  // namespace

void CoinFlight::Reflect(engine::Reflector& r) {
    r.Refs("coins", coins);
    r.Property<bool>("flying", [this] { return Flying(); });
}

float CoinFlight::Duration(int count) {
    // Five coins take 0.3 + 0.3 + 4 * 0.1 = 1 s; the max keeps a count of 0 from shortening the
    // time.
    return HOLD_SECONDS + FLIGHT_SECONDS + FLIGHT_STEP * static_cast<float>(std::max(count - 1, 0));
}

engine::Vec2 CoinFlight::CoinAt(int index, int count, float t, engine::Vec2 start, engine::Vec2 end) {
    // An even ring of offsets: the same every time, and the game's random numbers stay untouched.
    const float angle = TURN * static_cast<float>(index) / static_cast<float>(std::max(count, 1)) + 0.4f;
    // Even coins burst 77 units out and odd ones 110, which breaks up the ring.
    const float reach = BURST_RADIUS * (0.7f + 0.3f * static_cast<float>(index % 2));
    const engine::Vec2 burst = start + engine::Vec2{std::cos(angle), std::sin(angle)} * reach;
    // The burst ends at 0.2 s; the min then holds the coin in place until 0.3 s.
    if (t < HOLD_SECONDS) return start + (burst - start) * OutQuad(std::min(t / BURST_SECONDS, 1.0f));
    const float flight = FLIGHT_SECONDS + FLIGHT_STEP * static_cast<float>(index);
    // All coins set off together and differ in flight time: coin 2 needs 0.5 s, so at t = 0.55 k
    // is 0.5 and it has gone a quarter of the way.
    const float k = std::clamp((t - HOLD_SECONDS) / flight, 0.0f, 1.0f);
    return burst + (end - burst) * InQuad(k);
}

void CoinFlight::Fly(engine::Vec2 start, engine::Vec2 end) {
    from = start;
    to = end;
    elapsed = 0;
    flying = true;
    Owner().SetActive(true);
    // Place switched the coins off as they landed, so a new flight has to bring them back.
    for (auto& coin : coins)
        if (auto c = coin.Lock()) c->Owner().SetActive(true);
    Place();
    ResumeUpdates();
}

void CoinFlight::Place() {
    const int count = static_cast<int>(coins.size());
    for (int i = 0; i < count; i++) {
        auto coin = coins[static_cast<size_t>(i)].Lock();
        if (!coin) continue;
        const float landsAt = HOLD_SECONDS + FLIGHT_SECONDS + FLIGHT_STEP * static_cast<float>(i);
        // A landed coin goes, as on the reward screens.
        if (elapsed >= landsAt) {
            coin->Owner().SetActive(false);
            continue;
        }
        coin->anchoredPosition = CoinAt(i, count, elapsed, from, to);
    }
}

void CoinFlight::Update() {
    if (!flying) {
        PauseUpdates();
        return;
    }
    elapsed += GetWorld().GetTime().unscaledDeltaTime;
    Place();
    if (elapsed < Duration(static_cast<int>(coins.size()))) return;
    flying = false;
    Owner().SetActive(false);
    PauseUpdates();
}

}  // namespace game
