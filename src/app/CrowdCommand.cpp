/*
 * Tops the stage's zombies up to a number given in the script, finding the round through the
 * GameManager of the host's current world, and prints how many are alive afterwards.
 */
#include "app/CrowdCommand.h"

#include <charconv>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/Crowd.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace app {

void CrowdCommand::Register(Console& console) { console.AddCommand("crowd", Run); }

void CrowdCommand::Run(Console& console, std::string_view args) {
    std::vector<std::string_view> words = Console::Words(args);
    int count = 0;
    // The whole word must be digits, so `12x` is refused. An overflowing number leaves count at 0,
    // which the range check turns away.
    const bool parsed =
        words.size() == 1 && std::from_chars(words[0].data(), words[0].data() + words[0].size(), count).ptr ==
                                 words[0].data() + words[0].size();
    if (!parsed || count < 1 || count > MAX_ZOMBIES)
        return console.Error("crowd needs a number of zombies 1-" + std::to_string(MAX_ZOMBIES));
    engine::World& world = console.Host().GetWorld();
    engine::World::Scope scope(world);
    auto* gm = world.FindObjectOfType<game::GameManager>(true);
    auto stage = gm ? gm->levelController.Lock() : nullptr;
    // FillCrowd takes an index modulo the size of Zombies, so the list must not be empty.
    if (!stage || stage->Zombies.empty()) return console.Error("crowd needs a round on the field");
    crowd::WalkCrowdBack(*stage);
    crowd::FillCrowd(*stage, world.GetRandom(), count);
    console.Print(std::to_string(crowd::AliveZombies(*stage)) + " zombies");
}

}  // namespace app
