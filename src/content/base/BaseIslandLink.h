#pragma once
#include <array>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "game/ui/UIUpgradeBase.h"

namespace content {

// Joins the island to the base screen once the UI manager has loaded it and the
// save is read: each building panel gets its building's models, and the UI
// manager's uiBaseIsland lists the panels in BASE_TYPE order.
class BaseIslandLink : public engine::Behaviour<BaseIslandLink> {
public:
    static constexpr const char* TYPE_NAME = "BaseIslandLink";
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // The models of each building, level 1 first, by BASE_TYPE.
    std::array<std::vector<engine::Ref<engine::GameObject>>, game::BASE_TYPE_COUNT> models;
    bool Linked() const { return linked; }

private:
    engine::Task Link();
    bool Ready() const;
    void LinkPanels();
    bool linked = false;
};

}  // namespace content
