#pragma once
#include <string>

namespace engine {

// A sound asset: its resource name and length; the front end owns the samples.
struct AudioClip {
    std::string name;
    float length = 0;
};

}  // namespace engine
