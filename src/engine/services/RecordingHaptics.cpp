/*
 * Journals a vibration only if it passes the switch and length checks.
 */
#include "engine/services/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::Vibrate(int milliseconds) {
    if (enabled && milliseconds > 0) journal.Add("tap " + std::to_string(milliseconds));
}

}  // namespace engine
