#pragma once
#include <string>

// The ~4 KiB text flush_child stores next to "counter": it repeats the counter, so a
// write torn between the two keys (or inside the text) shows up as a mismatch.
inline std::string FlushPayload(int counter) {
    const std::string unit = "counter=" + std::to_string(counter) + ";";
    std::string payload;
    while (payload.size() < 4096) payload += unit;
    return payload;
}
