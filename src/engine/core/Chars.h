#pragma once
#include <charconv>
#include <type_traits>

namespace engine {

// Floating numbers to and from text exactly as std::to_chars / std::from_chars
// do (shortest round-trip form; "C" syntax, no leading blanks or '+'). Some
// standard libraries we build with (the web's) lack the floating overloads, so
// the game calls these instead; where the library has them, they are used.
std::to_chars_result FormatFloat(char* first, char* last, double value);
std::to_chars_result FormatFloat(char* first, char* last, float value);
std::from_chars_result ParseFloat(const char* first, const char* last, double& value);
std::from_chars_result ParseFloat(const char* first, const char* last, float& value);

// The forms above built on snprintf and strtod, for libraries without the
// floating overloads; public so that tests hold them to the library's own.
namespace portable {
std::to_chars_result FormatFloat(char* first, char* last, double value);
std::to_chars_result FormatFloat(char* first, char* last, float value);
std::from_chars_result ParseFloat(const char* first, const char* last, double& value);
std::from_chars_result ParseFloat(const char* first, const char* last, float& value);
}  // namespace portable

// std::from_chars for any number type, floating ones through ParseFloat.
template <class N>
std::from_chars_result ParseChars(const char* first, const char* last, N& value) {
    if constexpr (std::is_floating_point_v<N>)
        return ParseFloat(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace engine
