/*
 * Turns a value of nearly any type into text and passes it to the engine log at one of three
 * severities. The public templates format through ToText, then call a non-template Write function
 * defined in the .cpp, so this header needs no engine include. Changing isDebugBuild takes effect
 * at the next call.
 */
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// Game-side logging. Log and LogWarning are chatter meant for development and go
// quiet once isDebugBuild is switched off; LogError always reaches the engine log.
class MDL {
public:
    static inline bool isDebugBuild = true;

    template <typename T>
    static void Log(const T& value) {
        // The flag is tested before ToText runs, so a silenced call costs no formatting.
        if (isDebugBuild) WriteInfo(ToText(value));
    }
    template <typename T>
    static void LogWarning(const T& value) {
        if (isDebugBuild) WriteWarning(ToText(value));
    }
    template <typename T>
    static void LogError(const T& value) {
        WriteError(ToText(value));
    }

private:
    static void WriteInfo(std::string_view text);
    static void WriteWarning(std::string_view text);
    static void WriteError(std::string_view text);

    template <typename T>
    static std::string ToText(const T& value);
};

template <typename T>
std::string MDL::ToText(const T& value) {
    using Plain = std::decay_t<T>;
    // Must come before the string_view branch: a null char pointer converts too, but building a
    // view from it is undefined.
    if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
        return value ? std::string(value) : std::string("null");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<Plain, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<Plain, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<Plain>) {
        return std::to_string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

}  // namespace game
