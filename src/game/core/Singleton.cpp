/*
 * Writes the error shared by every Singleton<T>::Instance() when no world is current; it only
 * logs, and Instance() itself returns nullptr.
 */
#include "game/core/Singleton.h"

#include "engine/core/Log.h"

namespace game {

void ReportNoWorld(const char* typeName) {
    engine::Log::Error(std::string(typeName) +
                       "::Instance() called outside a World::Scope: no world is being "
                       "stepped or set up, so it returns nothing and the caller's action does nothing");
}

}  // namespace game
