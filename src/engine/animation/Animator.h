#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;

// One named state of an animator.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    std::string next;  // played when a non-looping state ends; empty: stay at the end
    struct Event {
        float time;           // seconds into the state
        std::string message;  // sent to the object's components as a named message
    };
    std::vector<Event> events;
    // Optional pose: shapes the object at normalised time t in [0, 1] (scale pulses, recoils).
    std::function<void(GameObject&, float)> pose;
};

// Plays named states on game time; events call the named operations of the
// object's components. Playing the state that is already playing does not restart it.
class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* TYPE_NAME = "Animator";
    void Reflect(Reflector& r) override;

    float speed = 1;
    std::string defaultState;  // played when the animator is first enabled

    void AddState(AnimationState state);
    bool HasState(const std::string& name) const;
    void Play(const std::string& name);
    // Restarts even when `name` is already playing.
    void PlayFromStart(const std::string& name);
    const std::string& CurrentState() const { return current; }
    float StateTime() const { return stateTime; }  // seconds into the current state
    void Awake() override;
    void OnEnable() override;

    // Advances by `gameDelta` seconds (called by the animation phase of the frame).
    void Advance(float gameDelta);

private:
    // The current state's entry, looked up once per state change rather than
    // every frame. A copy points into another animator's table, so copies start empty.
    struct StateLink {
        const AnimationState* state = nullptr;
        StateLink() = default;
        StateLink(const StateLink&) {}
        StateLink& operator=(const StateLink&) {
            state = nullptr;
            return *this;
        }
    };
    const AnimationState* CurrentEntry();

    std::map<std::string, AnimationState> states;
    std::string current;
    float stateTime = 0;
    StateLink link;
};

// The frame's animation phase: advances every active animator on game time.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world(world) {}
    void AnimationPhase() override;

private:
    World& world;
};

}  // namespace engine
