/*
 * Converts reflected values to text and back. Printing picks the form by the kind the variant
 * holds; parsing is guided by an example value, because the text alone does not tell whether "1"
 * is an int, a bool or a string. Numbers are accepted only when the whole text is used up.
 */
#include "engine/reflect/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Chars.h"

namespace engine {

// A value with no name prints as its number, which Parse reads back: with two names, 7 gives "7"
// and "7" gives 7.
std::string EnumValue::Name() const {
    if (value >= 0 && static_cast<size_t>(value) < names.size() && names[value]) return names[value];
    return std::to_string(value);
}

// Names win over numbers, and matching is exact, including case.
std::optional<int> EnumValue::Parse(const std::string& text) const {
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] && text == names[i]) return static_cast<int>(i);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && p == text.data() + text.size()) return v;
    return std::nullopt;
}

namespace {
template <class F>
std::string ShortestFloat(F f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [p, ec] = FormatFloat(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    N v{};
    auto [p, ec] = ParseChars(text.data(), text.data() + text.size(), v);
    // `p` must reach the end of the text, so "12x" is refused rather than read as 12.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}
}  // namespace

std::string ValueToText(const Value& v) {
    struct Printer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return ShortestFloat(d); }
        // Kept apart from double: widened first, 0.1f would need digits such as
        // 0.10000000149011612.
        std::string operator()(float f) const { return ShortestFloat(f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const EnumValue& e) const { return e.Name(); }
        std::string operator()(const RefBase& r) const {
            // The object may be gone, so the result of the lock is tested before use.
            auto o = r.LockObject();
            return o ? o->TypeName() : "null";
        }
    };
    return std::visit(Printer{}, v);
}

std::optional<Value> ValueFromText(const Value& like, const std::string& text) {
    if (std::holds_alternative<int64_t>(like)) {
        if (auto n = ParseNumber<int64_t>(text)) return Value(*n);
    } else if (std::holds_alternative<float>(like)) {
        if (auto n = ParseNumber<float>(text)) return Value(*n);
    } else if (std::holds_alternative<double>(like)) {
        if (auto n = ParseNumber<double>(text)) return Value(*n);
    } else if (std::holds_alternative<bool>(like)) {
        if (text == "true" || text == "1") return Value(true);
        if (text == "false" || text == "0") return Value(false);
    } else if (std::holds_alternative<std::string>(like)) {
        return Value(text);
    } else if (auto* e = std::get_if<EnumValue>(&like)) {
        if (auto n = e->Parse(text)) return Value(EnumValue{*n, e->names});
    }
    // Reached on text that does not fit, and for empty values and references, which cannot be set
    // from text.
    return std::nullopt;
}

}  // namespace engine
