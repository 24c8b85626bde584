#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Property<std::string>("state", [this] { return current; });
    r.Property<float>("stateTime", [this] { return stateTime; });
}

void Animator::AddState(AnimationState state) {
    std::string name = state.name;
    states[name] = std::move(state);  // entries stay where they are, so the link holds
}

const AnimationState* Animator::CurrentEntry() {
    if (!link.state && !current.empty()) {
        auto it = states.find(current);
        if (it != states.end()) link.state = &it->second;
    }
    return link.state;
}

bool Animator::HasState(const std::string& name) const { return states.count(name) > 0; }

void Animator::Play(const std::string& name) {
    if (name == current) return;  // playing the current state does not restart it
    PlayFromStart(name);
}

void Animator::PlayFromStart(const std::string& name) {
    if (!HasState(name)) return;
    current = name;
    link.state = nullptr;
    stateTime = 0;
    auto o = OwnerShared();
    if (o && states[name].pose) states[name].pose(*o, 0);
}

void Animator::Awake() { GetWorld().Track(*this); }

void Animator::OnEnable() {
    if (current.empty() && !defaultState.empty()) PlayFromStart(defaultState);
}

void Animator::Advance(float gameDelta) {
    // A chain of short states may end within one frame; the bound keeps a zero-length loop from hanging.
    float remaining = gameDelta * speed;
    for (int guard = 0; guard < 8 && !current.empty() && remaining > 0; guard++) {
        const AnimationState* entry = CurrentEntry();
        if (!entry) return;
        const AnimationState& s = *entry;
        float from = stateTime;
        float length = std::max(s.length, 1e-4f);
        float to = std::min(from + remaining, length);
        remaining -= to - from;
        stateTime = to;
        auto o = OwnerShared();
        if (!o) return;
        if (s.pose) s.pose(*o, to / length);
        for (const auto& e : s.events) {
            // An event at the exact end of one step belongs to that step, never the next.
            bool due = (from <= 0 ? e.time >= 0 : e.time > from) && e.time <= to;
            if (!due) continue;
            o->SendMessage(e.message, {}, false);
            if (current != s.name || !OwnerShared()) return;  // an event changed the state
        }
        if (stateTime < length) return;
        if (s.loop)
            stateTime = 0;
        else if (!s.next.empty())
            PlayFromStart(s.next);
        else
            return;
    }
}

void AnimationSystem::AnimationPhase() {
    float dt = world.GetTime().deltaTime;
    for (Animator* a : world.Tracked<Animator>())
        if (a->IsActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
