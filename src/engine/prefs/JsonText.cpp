/*
 * Copies JSON text, replacing numbers that overflow a double with 1e308 or -1e308 and leaving
 * quoted strings as they are.
 */
#include "engine/prefs/JsonText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string JsonText::TameHugeNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool startsNumber = c == '-' || std::isdigit(static_cast<unsigned char>(c));
        if (inString || !startsNumber) {
            // The character after a backslash is copied without effect, so \" does not end the
            // string.
            if (inString && escaped)
                escaped = false;
            else if (inString && c == '\\')
                escaped = true;
            else if (c == '"')
                inString = !inString;
            out += c;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != '\0' && std::strchr("0123456789.eE+-", text[end])) ++end;
        const std::string token(text.substr(i, end - i));
        const double value = std::strtod(token.c_str(), nullptr);
        // 1e999 reads as infinity and becomes 1e308; other numbers keep their exact spelling, so
        // 0.10 stays 0.10.
        out += std::isinf(value) ? (value < 0 ? "-1e308" : "1e308") : token;
        i = end;
    }
    return out;
}

}  // namespace engine
