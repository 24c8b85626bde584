/*
 * Runs a fixed pool of particles in bursts. Play zeroes the countdown; each Update then ages the
 * live particles and emits a burst once the countdown has run out. The live particles fill the
 * first sim.count slots, and both emitting and ageing keep them packed. Place, size and colour are
 * worked out on request from a particle's offset and age and the owner's transform. A system that
 * has stopped and emptied leaves the update list until Play resumes it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr float TWO_PI = 6.28318530718f;
// The shortest gap between looping bursts, so a zero duration cannot burst every frame forever.
constexpr float MIN_BURST_GAP = 0.02f;

bool Positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

// Called while already playing, it keeps the random state but still zeroes the countdown, so an
// extra burst leaves on the next step.
void ParticleSystem::Play() {
    if (!sim.playing) {
        // Without an owner or a world the frame counts as 0. The final | 1 keeps the state
        // nonzero, since xorshift never leaves zero.
        long long frame = 0;
        if (auto o = OwnerShared(); o && o->GetWorld()) frame = o->GetWorld()->GetTime().frameCount;
        // Mixed with the frame so repeated effects differ, yet a run stays reproducible.
        sim.rng = (seed ^ static_cast<uint32_t>(static_cast<uint64_t>(frame) * 2654435761ull)) | 1u;
    }
    sim.playing = true;
    sim.untilBurst = 0;
    ResumeUpdates();
}

void ParticleSystem::Stop() { sim.playing = false; }

void ParticleSystem::Clear() {
    sim.playing = false;
    sim.count = 0;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(GetWorld().GetTime().deltaTime);
    // Most systems sit idle between bursts of blood or smoke; they wait for Play.
    if (!sim.playing && sim.count == 0) PauseUpdates();
}

void ParticleSystem::Simulate(float dt) {
    if (!Positive(dt)) return;
    Age(dt);
    if (!sim.playing) return;
    sim.untilBurst -= dt;
    if (sim.untilBurst > 0) return;
    // New particles are first aged on the next step. The countdown is set afresh below, not added
    // to, so a 2.5 s step with duration 1 gives one burst.
    Emit(burstCount);
    if (looping)
        sim.untilBurst = std::max(Positive(duration) ? duration : 0.0f, MIN_BURST_GAP);
    else
        sim.playing = false;
}

void ParticleSystem::Age(float dt) {
    float life = Positive(lifetime) ? lifetime : 0;
    for (int i = 0; i < sim.count;) {
        Particle& p = sim.particles[i];
        p.age += dt;
        if (p.age >= life) {
            // The last live particle fills the gap and i stays put, so the moved one is aged in
            // this same pass.
            p = sim.particles[--sim.count];  // order does not matter to the look
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.offset += p.velocity * dt;
        i++;
    }
}

void ParticleSystem::Emit(int n) {
    if (!Positive(lifetime)) return;  // such particles would die before they are drawn
    // With 60 alive and 12 asked for, 4 leave.
    n = std::clamp(n, 0, MAX_PARTICLES - sim.count);
    auto o = OwnerShared();
    Quat rotation = o ? o->GetTransform().Rotation() : Quat::Identity();
    for (int i = 0; i < n; i++) {
        Vec3 dir = direction + RandomDirection() * spread;
        if (flat) dir.y = 0;
        // startSpeed 3 with speedVariation 0.3 gives speeds from 2.1 to 3.
        float speed = startSpeed * (1 - Clamp01(speedVariation) * NextUnit());
        Particle& p = sim.particles[sim.count++];
        p = Particle{};
        // Turned once, at birth: rotating the emitter later does not bend particles in flight. A
        // near-zero direction leaves the particle at rest.
        p.velocity = rotation * (dir.SqrLength() > 1e-8f ? dir.Normalized() : Vec3{}) * speed;
    }
}

float ParticleSystem::NextUnit() {
    // xorshift32: tiny and good enough for scattering sparks.
    uint32_t x = sim.rng ? sim.rng : 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    sim.rng = x;
    // The top 24 bits fit a float exactly, so the result stays just below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomDirection() {
    float z = NextUnit() * 2 - 1;
    float angle = NextUnit() * TWO_PI;
    // Radius of the unit sphere's slice at height z: z = 0.6 gives 0.8. Even heights and angles
    // spread directions evenly.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

float ParticleSystem::EmitterScale() const {
    auto o = OwnerShared();
    if (!o) return 1;
    Vec3 s = o->GetTransform().LossyScale();
    return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    auto o = OwnerShared();
    if (!o) return p.offset;
    const Transform& t = o->GetTransform();
    return t.Position() + Vec3::Scale(t.LossyScale(), p.offset);
}

float ParticleSystem::WorldSize(const Particle& p) const { return SizeOf(p) * EmitterScale(); }

namespace {
float ShareOfLife(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
    return Positive(ps.lifetime) ? std::min(p.age / ps.lifetime, 1.0f) : 1.0f;
}
}  // namespace

float ParticleSystem::SizeOf(const Particle& p) const {
    return startSize * LerpUnclamped(1, endSizeFactor, ShareOfLife(*this, p));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a = startColor.a * (1 - ShareOfLife(*this, p));
    return c;
}

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("burstCount", burstCount);
    r.Field("lifetime", lifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("gravity", gravity);
    r.Field("looping", looping);
    r.Field("duration", duration);
    r.Property<bool>("alive", [this] { return IsAlive(); });
    r.Property<int>("particleCount", [this] { return sim.count; });
}

}  // namespace engine
