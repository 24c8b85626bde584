#pragma once
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace game {

class Enemy;

// What a zombie shows when it is hit: a damage number over its head and a short
// flash of its body (lit from within, its colours untouched, so the blood and the
// die colour read them as before); a boss also shakes the camera as it falls. It hears the
// same "AddDamage" message as the zombie's Enemy (placed after it on the
// template, so it sees the hit's outcome) and changes nothing of the zombie's state.
class HitFeedback : public engine::Behaviour<HitFeedback> {
public:
    static constexpr const char* TYPE_NAME = "HitFeedback";
    static constexpr float FLASH_SECONDS = 0.08f;
    static constexpr float NUMBER_HEIGHT = 0.6f;  // above the zombie's crown
    static constexpr float FLINCH_SECONDS = 0.22f;

    bool boss = false;    // shakes the camera at its death
    float height = 2.6f;  // crown height, world units

    bool OnMessage(std::string_view name, const std::any& arg) override;
    void Update() override;
    bool Flashing() const { return flashLeft > 0; }
    // How far the zombie still recoils from its last hit: 1 at the hit, 0 once over.
    // The walk reads it; the zombie's state and path are untouched.
    float Flinch() const { return flinchLeft > 0 ? flinchLeft / FLINCH_SECONDS : 0; }

private:
    void OnHit(Enemy& enemy, float damage);
    void StartFlash(Enemy& enemy);
    void EndFlash();

    std::vector<engine::Ref<engine::MeshRenderer>> flashed;  // parts lit by the flash
    float flashLeft = 0;
    float flinchLeft = 0;
    bool sawDeath = false;  // the number of the killing hit has been shown
};

}  // namespace game
