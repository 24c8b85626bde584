#pragma once
#include <string>
#include <string_view>

namespace engine {

// Helpers for JSON text from outside (hand-edited saves).
class JsonText {
public:
    // The parser refuses a whole text over one number beyond double range (1e400). Such a
    // number, outside strings, becomes the largest double of its sign, so a reader can
    // clamp or skip that one value and keep the rest. Everything else is left as it is.
    static std::string TameHugeNumbers(std::string_view text);
};

}  // namespace engine
