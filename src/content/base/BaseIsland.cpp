/*
 * Assembles the base island as a template and puts one copy of it in the world. BuildTemplate lays
 * the ground and scenery, then adds a plot per building, with a foundation, one hidden model per
 * level, a tap box and a hidden sign. Positions inside the helpers are local to the island's root,
 * which sits at CENTER. Plot also files its models in the root's BaseIslandLink, which later
 * passes them to the base screen's panels.
 */
#include "content/base/BaseIsland.h"

#include <string>

#include "content/Primitives.h"
#include "content/base/BaseIslandLink.h"
#include "content/base/BuildingModels.h"
#include "content/base/HideAfter.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec3;
using game::BASE_TYPE;
using P = Primitives;

constexpr Color WATER{0.16f, 0.45f, 0.66f, 1};
constexpr Color SHALLOW{0.3f, 0.66f, 0.74f, 1};
constexpr Color SAND{0.9f, 0.8f, 0.56f, 1};
constexpr Color GRASS{0.42f, 0.64f, 0.3f, 1};
constexpr Color CONCRETE{0.66f, 0.66f, 0.62f, 1};
constexpr Color STAKE{0.95f, 0.7f, 0.2f, 1};
constexpr Color TRUNK{0.55f, 0.4f, 0.25f, 1};
constexpr Color LEAF{0.25f, 0.55f, 0.25f, 1};
constexpr Color ROCK{0.5f, 0.5f, 0.52f, 1};
constexpr Color PLANK{0.58f, 0.43f, 0.27f, 1};
constexpr Color SIGN_PLATE{0.1f, 0.12f, 0.16f, 0.92f};
constexpr Color SIGN_GOLD{1.0f, 0.8f, 0.2f, 1};
constexpr Color SIGN_TEXT{0.95f, 0.95f, 0.92f, 1};

constexpr float PLOT_SPACING = 7.7f;  // under the panels at a sixth, half and five sixths of the screen
// World z of the plots: the models stand between the panels and the earnings card
// in portrait, and still clear the panels in a wide window.
constexpr float PLOT_Z = -3.5f;
constexpr float PLOT_SCALE = 1.15f;  // models and foundation a size up, to read well on a phone
// Even scaled by PLOT_SCALE, a width of 5.4 comes to 6.21, less than the 7.7 of PLOT_SPACING, so
// the tap boxes of neighbouring plots stay apart.
constexpr Vec3 TAP_SIZE{5.4f, 5.5f, 4.4f};
constexpr float SIGN_HEIGHT = 7.2f;
// A font size of 56 comes to 1.12 units, before the plot's own scale.
constexpr float SIGN_LABEL_SCALE = 0.02f;  // canvas units to world units
// The sign faces the island camera.
constexpr Vec3 CAMERA_EULER{45, 180, 0};

struct PlotInfo {
    const char* node;
    const char* name;
    const char* line;
};
PlotInfo Info(BASE_TYPE type) {
    switch (type) {
        case BASE_TYPE::COMMANDO: return {"Commando", "COMMANDO", "Runs raids for coin"};
        case BASE_TYPE::ARMORY: return {"Armory", "ARMORY", "Sells spare arms"};
        case BASE_TYPE::BARRACK: break;
    }
    // BARRACK breaks out of the switch to land here, so a value outside the three cases also gets
    // the barrack's texts.
    return {"Barrack", "BARRACK", "Trains new recruits"};
}

// The land is stacked in thin steps so the upper layers show: the beach tops out at 0.1, the lawn
// at 0.12 and the path at 0.15. The sea is a plane ten units wide before scaling, so 16 by 12
// covers 160 by 120.
void Ground(GameObject& island) {
    P::Part(island, "Sea", engine::PRIMITIVE::PLANE, {0, -0.5f, -20}, {16, 1, 12}, WATER);
    P::Cylinder(island, "Shallows", {0, -0.55f, -1}, {44, 0.1f, 32}, SHALLOW);
    P::Cylinder(island, "Beach", {0, -0.3f, -1}, {38, 0.8f, 27}, SAND);
    P::Cylinder(island, "Lawn", {0, 0.02f, -2}, {31, 0.2f, 21}, GRASS);
    P::Box(island, "Path", {0, 0.13f, PLOT_Z - BaseIsland::CENTER.z + 3.2f}, {2 * PLOT_SPACING + 4, 0.04f, 1.3f},
           CONCRETE);
    // Runs from z = 6.3, just inside the path's front edge at 6.35, to 12.7, under the dock's deck
    // that starts at 11. Moving PLOT_Z shifts path and jetty together, but not the dock.
    P::Box(island, "Jetty", {0, 0.13f, PLOT_Z - BaseIsland::CENTER.z + 7}, {1.3f, 0.04f, 6.4f}, CONCRETE);
}

// Three trunk pieces, each 0.34 of the height, are centred at 0.17, 0.5 and 0.83 of it, so they
// overlap slightly and end at the full height. Each is shifted 0.12 further along x for a lean;
// the leaves share a centre one more step along, at 0.36, and turn in quarter circles from 45
// degrees.
void Palm(GameObject& island, const std::string& name, Vec3 at, float height) {
    GameObject& palm = P::Node(island, name, at);
    for (int i = 0; i < 3; i++)
        P::Cylinder(palm, "Trunk" + std::to_string(i + 1),
                    {0.12f * static_cast<float>(i), height * (0.17f + 0.33f * static_cast<float>(i)), 0},
                    {0.35f - 0.05f * static_cast<float>(i), height * 0.34f, 0.35f - 0.05f * static_cast<float>(i)},
                    TRUNK);
    for (int i = 0; i < 4; i++)
        P::Box(palm, "Leaf" + std::to_string(i + 1), {0.36f, height, 0}, {2.4f, 0.08f, 0.6f}, LEAF,
               {0, 45.0f + 90.0f * static_cast<float>(i), -18});
}

void Scenery(GameObject& island) {
    Palm(island, "Palm1", {-15, 0, -6}, 4.2f);
    Palm(island, "Palm2", {14.5f, 0, -8}, 3.8f);
    Palm(island, "Palm3", {-12, 0, -12}, 3.5f);
    Palm(island, "Palm4", {11, 0, -13}, 4.5f);
    Palm(island, "Palm5", {0, 0, -11}, 3.2f);
    P::Sphere(island, "Rock1", {16, 0.1f, 3}, {1.6f, 1.0f, 1.3f}, ROCK);
    P::Sphere(island, "Rock2", {-17, 0.1f, 1}, {1.2f, 0.8f, 1.4f}, ROCK);
    P::Sphere(island, "Rock3", {6, 0.1f, -13}, {1.0f, 0.7f, 0.9f}, ROCK);
    GameObject& dock = P::Node(island, "Dock", {0, 0, 13.5f});
    P::Box(dock, "Deck", {0, 0.1f, 0}, {2.2f, 0.16f, 5}, PLANK);
    // The piles reach from -0.75 up to 0.15, ending inside the deck, whose top is at 0.18.
    for (float x : {-0.9f, 0.9f})
        for (float z : {-2.0f, 0.0f, 2.0f}) P::Cylinder(dock, "Pile", {x, -0.3f, z}, {0.22f, 0.9f, 0.22f}, TRUNK);
}

// Shown by the building's tap target, gone again after a few seconds.
GameObject& Sign(GameObject& plot, BASE_TYPE type) {
    GameObject& sign = P::Node(plot, "Sign", {0, SIGN_HEIGHT, 0});
    P::Box(sign, "Plate", {0, 0, 0}, {5.6f, 1.9f, 0.08f}, SIGN_PLATE, CAMERA_EULER);
    const PlotInfo info = Info(type);
    auto label = [&sign](const char* name, const char* text, float y, float size, Color color, bool bold) {
        GameObject& node = P::Node(sign, name, {0, y, 0.4f});
        node.GetTransform().SetLocalScale({SIGN_LABEL_SCALE, SIGN_LABEL_SCALE, SIGN_LABEL_SCALE});
        auto l = node.AddComponent<engine::Label>();
        l->text = text;
        l->fontSize = size;
        l->color = color;
        l->bold = bold;
    };
    label("Name", info.name, 0.35f, 56, SIGN_GOLD, true);
    label("Line", info.line, -0.35f, 36, SIGN_TEXT, false);
    // Counts from OnEnable, so each showing of the sign gets the full time.
    sign.AddComponent<HideAfter>();
    sign.SetActive(false);
    return sign;
}

// The empty foundation with its corner stakes; the models stand on it.
void Foundation(GameObject& plot) {
    P::Box(plot, "Foundation", {0, 0.1f, 0}, {5.2f, 0.2f, 4.2f}, CONCRETE);
    for (float x : {-2.5f, 2.5f})
        for (float z : {-2.0f, 2.0f}) P::Box(plot, "Stake", {x, 0.45f, z}, {0.14f, 0.7f, 0.14f}, STAKE);
}

void Plot(GameObject& island, BaseIslandLink& link, BASE_TYPE type) {
    // PlotPosition answers in world space, while Node wants a place relative to the island, hence
    // the subtraction.
    GameObject& plot = P::Node(island, Info(type).node, BaseIsland::PlotPosition(type) - BaseIsland::CENTER);
    plot.GetTransform().SetLocalScale({PLOT_SCALE, PLOT_SCALE, PLOT_SCALE});
    Foundation(plot);
    // Appended in rising order, so the model of a level sits at index level - 1; the list has no
    // other record of the level.
    for (int level = 1; level <= BuildingModels::LEVELS; level++)
        link.models[static_cast<int>(type)].emplace_back(&BuildingModels::Build(plot, type, level));
    auto tap = plot.AddComponent<engine::BoxCollider>();
    tap->size = TAP_SIZE;
    // Raised by half its height, so the box stands on the ground instead of being half buried.
    tap->center = {0, TAP_SIZE.y / 2, 0};
    auto target = plot.AddComponent<game::UIUpgradeBase>();
    target->baseType = type;
    target->canvas = engine::Ref<GameObject>(&Sign(plot, type));
}
}  // namespace

// The enum's number sets the place: 0 gives x = 507.7, 1 gives 500 and 2 gives 492.3. Reordering
// BASE_TYPE would therefore move the buildings away from their panels.
Vec3 BaseIsland::PlotPosition(BASE_TYPE type) {
    const float offset = (1.0f - static_cast<float>(static_cast<int>(type))) * PLOT_SPACING;
    return CENTER + Vec3{offset, 0, PLOT_Z - CENTER.z};
}

std::shared_ptr<GameObject> BaseIsland::BuildTemplate() {
    auto island = std::make_shared<GameObject>(OBJECT_NAME);
    island->GetTransform().SetPosition(CENTER);
    // Added before the plots, because Plot writes into its model lists.
    auto link = island->AddComponent<BaseIslandLink>();
    Ground(*island);
    Scenery(*island);
    for (BASE_TYPE type : {BASE_TYPE::BARRACK, BASE_TYPE::COMMANDO, BASE_TYPE::ARMORY}) Plot(*island, *link, type);
    return island;
}

GameObject& BaseIsland::Build(engine::World& world) {
    // The object name is the only mark of an island already placed; if that object were renamed,
    // the next call would place another.
    if (GameObject* placed = world.FindObjectByName(OBJECT_NAME)) return *placed;
    if (!world.Resources().Has(PATH)) world.Resources().RegisterPrefab(PATH, BuildTemplate);
    auto prefab = world.Resources().Load(PATH).prefab;
    return *world.Instantiate(*prefab);
}

}  // namespace content
