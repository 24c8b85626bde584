#pragma once
#include <map>
#include <string>
#include <vector>

namespace frontend {

// The game's sounds as the page makes them: the synthesizer that writes the
// desktop's WAV files runs in a web worker of its own (outpost16-sounds.js), which
// the page starts as it opens, beside the module's download, and which sends each
// sound back as that same WAV file. A sound asked for before the worker has sent
// it (a round begun within the first second) is made here at once, as the worker
// would have made it.
class SoundWorker {
public:
    // The WAV of a clip ("Audio/SFX/Tank Shot"), or null for a sound the game does not make.
    static const std::vector<char>* Find(const std::string& clipPath);
    // Takes what the worker has sent so far.
    static void Take();
    // One message of the worker: a sound's name ("SFX/Tank Shot"), a zero byte and its WAV.
    static void Received(const char* data, int size);

private:
    static std::map<std::string, std::vector<char>> sounds;  // by "SFX/Tank Shot"
};

}  // namespace frontend
