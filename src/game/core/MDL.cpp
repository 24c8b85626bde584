/*
 * Hands text already formatted by the MDL templates to the engine log, one function per severity.
 */
#include "game/core/MDL.h"

#include "engine/core/Log.h"

namespace game {

void MDL::WriteInfo(std::string_view text) { engine::Log::Info(text); }
void MDL::WriteWarning(std::string_view text) { engine::Log::Warning(text); }
void MDL::WriteError(std::string_view text) { engine::Log::Error(text); }

}  // namespace game
