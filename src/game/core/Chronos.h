#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace game {

// Runs an action after a delay of game time or real time, on a hidden host
// object it creates on first use.
class Chronos : public engine::Behaviour<Chronos> {
public:
    static constexpr const char* TYPE_NAME = "Chronos";

    static void WaitOnSecond(std::function<void()> act, float delay);
    static void WaitOnRealtimeSecond(std::function<void()> act, float delay);
    static void CheckInit();
    // The host of the world being stepped, or nothing.
    static Chronos* instance();

    void Awake() override;

private:
    static void IsInitDone();
    static engine::Task Run(std::function<void()> act, float delay, bool realTime);
    bool chronosInit = false;
};

}  // namespace game
