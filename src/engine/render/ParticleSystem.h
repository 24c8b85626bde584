#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A small burst emitter for short effects. Particles are simulated on game time
// in the per-frame step and kept as offsets from the emitter, in its (unrotated)
// local units, so an effect follows a moving parent and scales with its object.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";
    static constexpr int MAX_PARTICLES = 64;

    struct Particle {
        Vec3 offset;    // from the emitter, emitter-local units
        Vec3 velocity;  // units per second
        float age = 0;
    };

    // Settings.
    int burstCount = 12;          // particles per burst, at most MAX_PARTICLES alive
    float lifetime = 0.5f;        // seconds of game time each particle lives
    float startSpeed = 3;         // units per second
    float speedVariation = 0.3f;  // 0..1: share of the speed taken off at random
    float startSize = 0.2f;       // units
    float endSizeFactor = 1;      // size at the end of a life, as a share of startSize
    Color startColor{1, 1, 1, 1};
    bool fadeOut = true;      // alpha falls to 0 over a life
    float gravity = 0;        // units per second², along world down (negative rises)
    Vec3 direction{0, 1, 0};  // emitter-local main direction
    float spread = 1;         // random part added to `direction`; 0 shoots straight
    bool flat = false;        // directions kept in the emitter's XZ plane: a ring along the ground
    bool looping = false;     // a new burst every `duration` seconds while playing
    float duration = 1;       // seconds between looping bursts
    bool playOnAwake = true;
    uint32_t seed = 1;  // own generator, so effects never shift the game's random sequence

    // Starts emitting: the first burst leaves on the next step.
    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    bool IsPlaying() const { return sim.playing; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return sim.playing || sim.count > 0; }
    // Advances by `dt` seconds; a step that is not positive does nothing.
    void Simulate(float dt);
    std::span<const Particle> Particles() const { return {sim.particles.data(), static_cast<size_t>(sim.count)}; }
    // Where the renderer draws `p`, and how large.
    Vec3 WorldPosition(const Particle& p) const;
    float WorldSize(const Particle& p) const;
    // Size (emitter-local) and colour of `p` at its age; worked out when drawn, not every step.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    // Run-time state: a copy (a clone of a template) starts empty, not mid-burst.
    struct Simulation {
        std::array<Particle, MAX_PARTICLES> particles{};
        int count = 0;
        bool playing = false;
        float untilBurst = 0;
        uint32_t rng = 0;
        Simulation() = default;
        Simulation(const Simulation&) {}
        Simulation& operator=(const Simulation&) { return *this; }
    };
    void Emit(int n);
    void Age(float dt);
    float NextUnit();  // uniform in [0, 1]
    Vec3 RandomDirection();
    float EmitterScale() const;

    Simulation sim;
};

}  // namespace engine
