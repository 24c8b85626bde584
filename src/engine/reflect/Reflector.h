/*
 * Lets an object describe its members to a visitor without the visitor knowing their types.
 * Field(), Property(), Refs() and Values() wrap typed members in closures that speak Value, then
 * hand them to the virtual functions a concrete visitor implements. ToValue() and FromValue() do
 * the conversion in each direction. Closures from Field(), Refs() and Values() refer to the member
 * itself, so they must not be called after the object is gone.
 */
#pragma once
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

// Visitor over an object's members. Components list their fields, properties
// and operations once in Reflect(); the console, the cloner and the tests walk
// that list instead of each keeping its own.
class Reflector {
public:
    using Getter = std::function<Value()>;
    using Setter = std::function<bool(const Value&)>;  // false when the value does not fit
    using ElementRef = std::function<RefBase*(size_t)>;

    virtual ~Reflector() = default;
    // The setter is empty for a read-only property, so an implementation has to test it before
    // calling.
    virtual void Member(std::string_view name, Getter get, Setter set) = 0;
    virtual void Reference(std::string_view name, RefBase& ref) = 0;
    virtual void ReferenceList(std::string_view name, size_t count, ElementRef element) = 0;
    virtual void ValueList(std::string_view name, size_t count, std::function<Value(size_t)> get,
                           std::function<bool(size_t, const Value&)> set) = 0;
    virtual void Method(std::string_view name, std::function<void()> call) = 0;

    template <class T>
    void Field(std::string_view name, T& field);
    template <class T>
    void Property(std::string_view name, std::function<T()> get, std::function<void(T)> set = {});
    // The count is taken once at the visit, but the closure checks the index at each call, as the
    // list may have shrunk since. A returned pointer holds only until the vector reallocates.
    template <class T>
    void Refs(std::string_view name, std::vector<Ref<T>>& list) {
        ReferenceList(name, list.size(),
                      [&list](size_t i) -> RefBase* { return i < list.size() ? &list[i] : nullptr; });
    }
    template <class T>
    void Values(std::string_view name, std::vector<T>& list);
};

namespace detail {
template <class T>
Value ToValue(const T& v) {
    // Must come before the integral branch, because bool is an integral type too and would turn
    // into a number.
    if constexpr (std::is_same_v<T, bool>)
        return Value(v);
    else if constexpr (std::is_enum_v<T>)
        return Value(EnumValue{static_cast<int>(v), EnumNames<T>::NAMES});
    else if constexpr (std::is_integral_v<T>)
        return Value(static_cast<int64_t>(v));
    else if constexpr (std::is_same_v<T, float>)
        return Value(v);
    else if constexpr (std::is_same_v<T, double>)
        return Value(v);
    else
        return Value(std::string(v));
}

// Returns false and leaves out untouched when the kind or range does not fit: 300 is refused for a
// uint8_t field and -1 for a size_t. A floating-point field also takes an integer, so 60 becomes
// 60.0, but an integer field takes no fraction.
template <class T>
bool FromValue(const Value& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&in)) {
            out = *b;
            return true;
        }
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* e = std::get_if<EnumValue>(&in)) {
            out = static_cast<T>(e->value);
            return true;
        }
    } else if constexpr (std::is_integral_v<T>) {
        if (auto* i = std::get_if<int64_t>(&in)) {
            if (!std::in_range<T>(*i)) return false;  // also right for unsigned fields such as size_t
            out = static_cast<T>(*i);
            return true;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* f = std::get_if<float>(&in)) {
            out = static_cast<T>(*f);
            return true;
        }
        if (auto* d = std::get_if<double>(&in)) {
            out = static_cast<T>(*d);
            return true;
        }
        if (auto* i = std::get_if<int64_t>(&in)) {
            out = static_cast<T>(*i);
            return true;
        }
    } else {
        if (auto* s = std::get_if<std::string>(&in)) {
            out = *s;
            return true;
        }
    }
    return false;
}
}  // namespace detail

template <class T>
void Reflector::Field(std::string_view name, T& field) {
    // Decided at compile time, so a reference member never needs a conversion to Value.
    if constexpr (std::is_base_of_v<RefBase, T>) {
        Reference(name, field);
    } else {
        Member(
            name, [&field] { return detail::ToValue(field); },
            [&field](const Value& v) { return detail::FromValue(v, field); });
    }
}

template <class T>
void Reflector::Property(std::string_view name, std::function<T()> get, std::function<void(T)> set) {
    // Left empty when no set function is given, which marks the property as read-only.
    Setter setter;
    if (set) {
        setter = [set](const Value& v) {
            // Converted into a temporary first, so set() is not called with a value that was
            // refused.
            T t{};
            if (!detail::FromValue(v, t)) return false;
            set(t);
            return true;
        };
    }
    Member(
        name, [get] { return detail::ToValue(get()); }, setter);
}

// An index past the end reads as an empty Value, and writing to it returns false.
template <class T>
void Reflector::Values(std::string_view name, std::vector<T>& list) {
    ValueList(
        name, list.size(), [&list](size_t i) { return i < list.size() ? detail::ToValue(list[i]) : Value{}; },
        [&list](size_t i, const Value& v) { return i < list.size() && detail::FromValue(v, list[i]); });
}

}  // namespace engine
