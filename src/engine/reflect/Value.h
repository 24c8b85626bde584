#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/scene/Object.h"

namespace engine {

// An enumeration value with the names of its members, so it prints as `MENU`.
struct EnumValue {
    int value = 0;
    std::span<const char* const> names;
    std::string Name() const;
    std::optional<int> Parse(const std::string& text) const;
};

// A value read from or written to a reflected field, as the console sees it.
using Value = std::variant<std::monostate, int64_t, double, float, bool, std::string, EnumValue, RefBase>;

// Text form for the console: floats in their shortest round-trip form.
std::string ValueToText(const Value& v);
// Parses `text` into the same kind as `like`; nullopt when it does not fit.
std::optional<Value> ValueFromText(const Value& like, const std::string& text);

// Names of an enumeration, specialised next to each enum that the console reads.
template <class E>
struct EnumNames;

}  // namespace engine
