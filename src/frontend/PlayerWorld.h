#pragma once
#include <memory>

namespace engine {
class AudioOutput;
class SaveTransfer;
class World;
}  // namespace engine

namespace frontend {

// What a front end that a player sits at adds to every world it builds: its
// speakers behind the recorder (so the console's `sounds` still works), the way
// its save leaves and enters the game, and the card the local provider's rewarded
// videos play on (without it a video never ends). The window and the page both
// build their worlds through here, so neither can miss a part.
class PlayerWorld {
public:
    static void Setup(engine::World& world, std::shared_ptr<engine::AudioOutput> speakers,
                      std::shared_ptr<engine::SaveTransfer> transfer);
    // The back key while a video card covers the game closes the card (no reward)
    // instead of reaching the game; true when it did.
    static bool TakeBackKey(engine::World& world);
};

}  // namespace frontend
