#pragma once
#include <string>
#include <vector>

#include "engine/services/LineJournal.h"
#include "engine/services/Services.h"

namespace engine {

// Headless haptics: records each tap as "tap MS"; a switched-off motor, or a
// tap of no length, records nothing.
class RecordingHaptics final : public Haptics {
public:
    void Vibrate(int milliseconds) override;
    // The taps since the previous call, oldest first.
    std::vector<std::string> TakeLines() { return journal.Take(); }

private:
    LineJournal journal;
};

}  // namespace engine
