#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// The clocks of one world, advanced by the frame loop.
struct Time {
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr double MAX_FRAME_SECONDS = 1.0 / 3.0;

    double time = 0;                  // game seconds since the start of the run
    float deltaTime = 0;              // game seconds of this frame
    double realtimeSinceStartup = 0;  // real seconds since the start of the run
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
    double fixedAccumulator = 0;
    int targetFrameRate = -1;
    bool multiTouchEnabled = true;
    bool neverSleep = false;
};

using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

// The device's wall clock: a start instant that then runs with the world's real
// time, moved by hand for tests and the console.
class DeviceClock {
public:
    explicit DeviceClock(Instant start = Instant{}) : start(start) {}
    Instant Now(double realtimeSinceStartup) const {
        return start + offset + std::chrono::milliseconds(static_cast<int64_t>(realtimeSinceStartup * 1000.0));
    }
    void Shift(std::chrono::milliseconds by) { offset += by; }
    // Makes Now() read `at` at the given real time.
    void Set(Instant at, double realtimeSinceStartup) {
        offset = at - start - std::chrono::milliseconds(static_cast<int64_t>(realtimeSinceStartup * 1000.0));
    }

private:
    Instant start;
    std::chrono::milliseconds offset{0};
};

}  // namespace engine
