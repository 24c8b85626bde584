// Flushes a growing counter in a loop so a test can kill it at a random instant.
// Usage: flush_child DIR N   (N flushes, 0 = until killed)
// Each durably flushed counter value is printed on its own line.
#include "FlushPayload.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: flush_child DIR N   (N flushes, 0 = until killed)\n");
        return 2;
    }
    long limit = std::strtol(argv[2], nullptr, 10);
    engine::Log::SetEcho(true);
    engine::PreferenceStore store(argv[1]);
    int counter = store.GetInt("counter", 0);
    for (long done = 0; limit <= 0 || done < limit; ++done) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("payload", FlushPayload(counter));
        if (!store.Flush()) return 1;
        std::printf("%d\n", counter);
        std::fflush(stdout);
    }
    return 0;
}
