#pragma once
#include <cstdio>
#include <string>

namespace app {

// `value` with `digits` decimals, as the reports print their figures.
inline std::string FixedText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace app
