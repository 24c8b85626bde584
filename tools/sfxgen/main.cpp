// sfxgen: renders every game sound into <out>/SFX and <out>/BGM at build time.
#include <cstdio>
#include <string>

#include "SoundSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR\n");
        return 2;
    }
    std::string error;
    if (!sfxgen::WriteAll(argv[1], error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
