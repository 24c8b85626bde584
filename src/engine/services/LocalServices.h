#pragma once

namespace engine {

class World;

// Fills world.Services() with the local backends: recording audio and haptics,
// the local rewarded-video provider, the event log, the social SDK stand-in and
// the configuration read from services.json. Replaces whatever was there; the
// window swaps in its own audio afterwards. Also steps the provider's reports
// once a frame.
void InstallLocalServices(World& world);

}  // namespace engine
