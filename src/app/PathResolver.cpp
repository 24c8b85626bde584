/*
 * Turns a dotted text path such as `a.b[2].c` into a live member of the game and reads, writes,
 * calls or tests it. Resolve splits the path into steps, picks the root object from the first
 * name, and lets a Walker follow the remaining steps by asking each object to reflect its members.
 * Get, Shown, Set and Call each resolve afresh and then accept just the kinds of target they can
 * use, so a path is looked up in the world as it stands at that moment. Failures travel back as
 * PathError values with a message quoting the path.
 */
#include "app/PathResolver.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/scene/World.h"

namespace app {
namespace {

using engine::Object;
using engine::Reflector;
using engine::Value;

// One `.name[index]` of a path, with the path as written up to it for messages.
struct Step {
    std::string name;
    std::optional<size_t> index;
    // For `a.b[2].c` the second step has throughName `a.b` and throughIndex `a.b[2]`. Messages
    // about the member itself use the first, messages about the chosen entry the second.
    std::string throughName;
    std::string throughIndex;
};

// Plain ASCII and independent of the locale. A digit may also begin a name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Splits `a.b[2].c`; nothing (and `error`) when the text is not a path.
std::optional<std::vector<Step>> ParseSteps(std::string_view path, std::string& error) {
    std::vector<Step> steps;
    size_t pos = 0;
    auto bad = [&](const std::string& why) {
        error = "bad path " + Quoted(path) + ": " + why;
        return std::nullopt;
    };
    while (true) {
        size_t start = pos;
        while (pos < path.size() && IsNameChar(path[pos])) pos++;
        // Tells a stray character from a path that ends too soon: `a..b` reports the second dot,
        // while `a.` and an empty path report a missing name.
        if (pos == start && pos < path.size()) return bad("unexpected " + Quoted(path.substr(pos, 1)));
        if (pos == start) return bad("a name is missing");
        Step step{std::string(path.substr(start, pos - start)), std::nullopt, std::string(path.substr(0, pos)), {}};
        if (pos < path.size() && path[pos] == '[') {
            size_t close = path.find(']', pos);
            if (close == std::string_view::npos) return bad("missing ']'");
            std::string_view digits = path.substr(pos + 1, close - pos - 1);
            size_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The brackets must hold one unsigned number and nothing else: `[]`, `[-1]`, `[2x]`
            // and a number too large for size_t are all refused.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
                return bad("bad index " + Quoted(digits));
            step.index = index;
            pos = close + 1;
        }
        step.throughIndex = std::string(path.substr(0, pos));
        steps.push_back(std::move(step));
        // A name takes at most one index, since only the end or a dot may follow: `a[1][2]` stops
        // at the second bracket. A successful result therefore holds at least one step, which
        // Resolve relies on when it reads the front.
        if (pos == path.size()) return steps;
        if (path[pos] != '.') return bad("unexpected " + Quoted(path.substr(pos, 1)));
        pos++;
    }
}

// The kind decides which fields are filled: get and set for VALUE, ref for REF, count and element
// for REF_LIST, count with itemGet and itemSet for VALUE_LIST, call for METHOD. The setters may be
// empty, which means read-only.
struct FoundMember {
    enum class Kind { NONE, VALUE, REF, REF_LIST, VALUE_LIST, METHOD };
    Kind kind = Kind::NONE;
    Reflector::Getter get;
    Reflector::Setter set;
    engine::RefBase* ref = nullptr;
    size_t count = 0;
    Reflector::ElementRef element;
    std::function<Value(size_t)> itemGet;
    std::function<bool(size_t, const Value&)> itemSet;
    std::function<void()> call;
};

// Keeps the first member of the wanted name out of an object's Reflect().
class MemberFinder final : public Reflector {
public:
    explicit MemberFinder(std::string_view name) : name(name) {}
    FoundMember found;

    void Member(std::string_view n, Getter get, Setter set) override {
        if (!Take(n, FoundMember::Kind::VALUE)) return;
        found.get = std::move(get);
        found.set = std::move(set);
    }
    void Reference(std::string_view n, engine::RefBase& ref) override {
        // The address is used after Reflect() has returned, so the reference passed in must belong
        // to something that outlives that call, not to a local variable.
        if (Take(n, FoundMember::Kind::REF)) found.ref = &ref;
    }
    void ReferenceList(std::string_view n, size_t count, ElementRef element) override {
        if (!Take(n, FoundMember::Kind::REF_LIST)) return;
        found.count = count;
        found.element = std::move(element);
    }
    void ValueList(std::string_view n, size_t count, std::function<Value(size_t)> get,
                   std::function<bool(size_t, const Value&)> set) override {
        if (!Take(n, FoundMember::Kind::VALUE_LIST)) return;
        found.count = count;
        found.itemGet = std::move(get);
        found.itemSet = std::move(set);
    }
    void Method(std::string_view n, std::function<void()> call) override {
        if (Take(n, FoundMember::Kind::METHOD)) found.call = std::move(call);
    }

private:
    // Reflect() runs through all its members whatever is found, so this turns away everything
    // after the first match. When two members share a name, the one reported first wins.
    bool Take(std::string_view n, FoundMember::Kind kind) {
        if (found.kind != FoundMember::Kind::NONE || n != name) return false;
        found.kind = kind;
        return true;
    }
    std::string_view name;
};

// The finder holds the name as a view, which is enough because it lives only for this call.
FoundMember OwnMember(Object& object, std::string_view name) {
    MemberFinder finder(name);
    object.Reflect(finder);
    return std::move(finder.found);
}

// A scene object lends its components' members, and a component its object's and
// siblings' members, so `uiMenu.active` and `panel.text` read as the game names them.
FoundMember LookupMember(Object& object, std::string_view name) {
    FoundMember found = OwnMember(object, name);
    // The object's own members come before borrowed ones, so a component's field hides a field of
    // the same name on its scene object, and that one in turn hides those of the siblings.
    if (found.kind != FoundMember::Kind::NONE) return found;
    const engine::GameObject* owner = dynamic_cast<engine::GameObject*>(&object);
    std::shared_ptr<engine::GameObject> keep;
    if (auto* component = dynamic_cast<engine::Component*>(&object)) {
        // Holds the scene object alive while its components are searched. A component without an
        // owner offers just its own members.
        keep = component->OwnerShared();
        if (!keep) return found;
        owner = keep.get();
        found = OwnMember(*keep, name);
        if (found.kind != FoundMember::Kind::NONE) return found;
    }
    // Neither a scene object nor a component, such as TimeRoot: there is nobody to borrow from.
    if (!owner) return found;
    for (const auto& c : owner->Components()) {
        if (c.get() == &object) continue;
        found = OwnMember(*c, name);
        if (found.kind != FoundMember::Kind::NONE) return found;
    }
    return found;
}

// Depth first: the object's own components, then each child with everything below it before the
// next child. The type name must match exactly, and the first match is returned even if there are
// others.
std::shared_ptr<Object> FindComponentIn(const engine::GameObject& object, std::string_view type) {
    for (const auto& c : object.Components())
        if (c->TypeName() == type) return c;
    for (const auto& child : object.GetTransform().Children())
        if (auto found = FindComponentIn(*child, type)) return found;
    return nullptr;
}

// First in hierarchy order, inactive objects included: a hidden screen is still a root.
std::shared_ptr<Object> FindComponent(const engine::World& world, std::string_view type) {
    for (const auto& root : world.Roots())
        if (auto found = FindComponentIn(*root, type)) return found;
    return nullptr;
}

// The frame loop's clocks as a root object; only the time scale can be written.
class TimeRoot final : public Object {
public:
    explicit TimeRoot(engine::Time& time) : time(time) {}
    std::string TypeName() const override { return "Time"; }
    void Reflect(Reflector& r) override {
        r.Member(
            "timeScale", [this] { return Value(time.timeScale); }, [this](const Value& v) { return SetTimeScale(v); });
        // The empty setter is what makes Set answer that the path is read-only.
        r.Member("time", [this] { return Value(time.time); }, {});
        r.Member("realtimeSinceStartup", [this] { return Value(time.realtimeSinceStartup); }, {});
        r.Member("frameCount", [this] { return Value(static_cast<int64_t>(time.frameCount)); }, {});
    }

private:
    // A huge scale would make one frame run millions of physics steps.
    bool SetTimeScale(const Value& v) {
        const float* scale = std::get_if<float>(&v);
        // NaN would pass both comparisons, as each is false for it, so the finite test is needed
        // as well. Zero is allowed, as is MAX_TIME_SCALE itself.
        if (!scale || !std::isfinite(*scale) || *scale < 0 || *scale > PathResolver::MAX_TIME_SCALE) return false;
        time.timeScale = *scale;
        return true;
    }
    engine::Time& time;
};

// The transient flag marks failures that depend on the game's state at the moment, namely a null
// reference or an index past the end of a list, rather than on how the path is written.
PathOutcome<PathTarget> Failure(std::string message, bool transient = false) {
    return {std::nullopt, PathError{std::move(message), transient}};
}

PathOutcome<PathTarget> Success(PathTarget target) { return {std::move(target), {}}; }

// Walks steps[first..] from `current`, whose path as written is `label`.
class Walker {
public:
    // Keeps the steps by reference, so the vector must outlive the walker.
    Walker(const std::vector<Step>& steps, std::shared_ptr<Object> current, std::string label)
        : steps(steps), current(std::move(current)), label(std::move(label)) {}

    // Begin at 0 when the first name is a member of `current`, as with `levelController` on the
    // GameManager, and at 1 when it named `current` itself. `Time` alone has no step left to take,
    // so the result is the object.
    PathOutcome<PathTarget> Walk(size_t first) {
        for (size_t i = first; i < steps.size(); i++) {
            std::optional<PathOutcome<PathTarget>> end = Advance(i);
            if (end) return std::move(*end);
            label = steps[i].throughIndex;
        }
        PathTarget target;
        target.kind = PathTarget::Kind::OBJECT;
        target.object = current;
        return Success(std::move(target));
    }

private:
    // Moves `current` along step i; a result when the walk ends there.
    std::optional<PathOutcome<PathTarget>> Advance(size_t i) {
        const Step& step = steps[i];
        bool last = i + 1 == steps.size();
        FoundMember m = LookupMember(*current, step.name);
        using Kind = FoundMember::Kind;
        if (m.kind == Kind::NONE) return Failure("no field " + Quoted(step.name) + " on " + label);
        // Past this point a list member has an index that is present and in range, so the cases
        // below may dereference it unchecked.
        if (auto wrong = CheckIndex(step, m)) return wrong;
        switch (m.kind) {
            case Kind::METHOD:
                if (!last) return Failure(Quoted(step.throughName) + " is an operation, not an object");
                return Success(Target(PathTarget::Kind::METHOD, {}, {}, std::move(m.call)));
            case Kind::VALUE: {
                Value v = m.get();
                // A plain value can itself hold a reference. It is then followed like a REF
                // member, so a path that ends here gives the object and not a value.
                if (auto* ref = std::get_if<engine::RefBase>(&v)) return Enter(ref, step);
                if (!last) return ValueHasNoFields(i);
                return Success(Target(PathTarget::Kind::VALUE, std::move(v), std::move(m.set), {}));
            }
            case Kind::REF: return Enter(m.ref, step);
            case Kind::REF_LIST: return Enter(m.element(*step.index), step);
            case Kind::VALUE_LIST: {
                if (!last) return ValueHasNoFields(i);
                size_t index = *step.index;
                Reflector::Setter set;
                // Binds the index so that the target has an ordinary one-argument setter. The
                // wrapper is made only when the list can be written: wrapping an empty function
                // would make a read-only list look writable and throw when set.
                if (m.itemSet) set = [itemSet = m.itemSet, index](const Value& v) { return itemSet(index, v); };
                return Success(Target(PathTarget::Kind::VALUE, m.itemGet(index), std::move(set), {}));
            }
            case Kind::NONE: break;
        }
        return std::nullopt;
    }

    // Lists need an index in range; nothing else takes one.
    static std::optional<PathOutcome<PathTarget>> CheckIndex(const Step& step, const FoundMember& m) {
        bool list = m.kind == FoundMember::Kind::REF_LIST || m.kind == FoundMember::Kind::VALUE_LIST;
        if (step.index && !list) return Failure(Quoted(step.throughName) + " is not a list");
        if (!step.index && list) return Failure(Quoted(step.throughName) + " is a list: add [i]");
        // An index here implies a list. With 3 entries the indexes 0 to 2 pass and 3 is refused.
        if (step.index && *step.index >= m.count)
            return Failure("index " + std::to_string(*step.index) + " out of range for " + Quoted(step.throughName) +
                               " (" + std::to_string(m.count) + " entries)",
                           true);
        return std::nullopt;
    }

    // An empty result means the walk goes on from the new object. The reference may lie inside
    // `current`, so the next object is locked before the old one is let go.
    std::optional<PathOutcome<PathTarget>> Enter(const engine::RefBase* ref, const Step& step) {
        std::shared_ptr<Object> next = ref ? ref->LockObject() : nullptr;
        if (!next) return Failure(Quoted(step.throughIndex) + " is null", true);
        current = std::move(next);
        return std::nullopt;
    }

    PathOutcome<PathTarget> ValueHasNoFields(size_t i) const {
        // Reading step i + 1 is valid because the callers come here only when step i is not the
        // last.
        return Failure(Quoted(steps[i].throughIndex) + " is a value, it has no field " + Quoted(steps[i + 1].name));
    }

    PathTarget Target(PathTarget::Kind kind, Value value, Reflector::Setter set, std::function<void()> call) const {
        PathTarget t;
        t.kind = kind;
        t.value = std::move(value);
        t.setter = std::move(set);
        t.method = std::move(call);
        // The target shares ownership of the object it was found on. For `Time` this is essential:
        // the TimeRoot is made for this one lookup and its setter captures `this`, so without it
        // Set would write through a destroyed object.
        t.object = current;
        return t;
    }

    const std::vector<Step>& steps;
    std::shared_ptr<Object> current;
    std::string label;
};

// Words for the message when a text does not fit, chosen by the type of the current value. An
// enumeration lists its names, with `?` for a null one, and anything not handled above counts as
// text.
std::string KindName(const Value& like) {
    if (std::holds_alternative<int64_t>(like)) return "a whole number";
    if (std::holds_alternative<float>(like) || std::holds_alternative<double>(like)) return "a number";
    if (std::holds_alternative<bool>(like)) return "true or false";
    if (auto* e = std::get_if<engine::EnumValue>(&like)) {
        std::string names;
        for (const char* n : e->names) names += (names.empty() ? "" : ", ") + std::string(n ? n : "?");
        return "one of " + names;
    }
    return "text";
}

// ValueFromText, minus what would put a field in a state the game never makes:
// NaN or infinite numbers, enumeration values without a name.
std::optional<Value> ParseLike(const Value& like, const std::string& text) {
    std::optional<Value> v = engine::ValueFromText(like, text);
    if (!v) return std::nullopt;
    if (auto* f = std::get_if<float>(&*v); f && !std::isfinite(*f)) return std::nullopt;
    if (auto* d = std::get_if<double>(&*v); d && !std::isfinite(*d)) return std::nullopt;
    // The value is used as an index into the names, so with 3 names only 0 to 2 pass. The negative
    // test comes first because the cast would turn -1 into a huge number.
    if (auto* e = std::get_if<engine::EnumValue>(&*v);
        e && (e->value < 0 || static_cast<size_t>(e->value) >= e->names.size()))
        return std::nullopt;
    return v;
}

}  // namespace

// Roots are tried in a fixed order: `levelController`, `Time`, a component type in the scene, then
// a member of the UIManager. An earlier meaning hides a later one, so a component type named like
// a screen field takes that name.
PathOutcome<PathTarget> PathResolver::Resolve(std::string_view path) const {
    engine::World::Scope scope(world);
    std::string error;
    std::optional<std::vector<Step>> parsed = ParseSteps(path, error);
    if (!parsed) return Failure(error);
    const std::vector<Step>& steps = *parsed;
    const Step& root = steps.front();
    if (root.name == "levelController") {
        auto manager = FindComponent(world, "GameManager");
        if (!manager) return Failure("no GameManager in the scene");
        // `levelController` is a member of the manager and not an object to start from, so the
        // walk includes step 0, and an index on it is checked there.
        return Walker(steps, manager, "GameManager").Walk(0);
    }
    std::shared_ptr<Object> start;
    if (root.name == "Time")
        start = std::make_shared<TimeRoot>(world.GetTime());
    else
        start = FindComponent(world, root.name);
    if (start) {
        // The walk starts after the root and would silently ignore an index on it, so `Time[0]`
        // has to be refused here.
        if (root.index) return Failure(Quoted(root.name) + " is not a list");
        return Walker(steps, start, root.name).Walk(1);
    }
    // Any other root is a screen field of the UI manager.
    auto ui = FindComponent(world, "UIManager");
    // Looks the name up once before walking so that a mistyped root is reported as unknown, and
    // not as a missing field of a UIManager the path never mentioned.
    if (!ui || LookupMember(*ui, root.name).kind == FoundMember::Kind::NONE)
        return Failure("unknown root " + Quoted(root.name));
    return Walker(steps, ui, "UIManager").Walk(0);
}

PathOutcome<std::string> PathResolver::Get(std::string_view path) const {
    // Resolve opens a scope of its own that ends when it returns. This one also covers turning the
    // result into text.
    engine::World::Scope scope(world);
    PathOutcome<PathTarget> r = Resolve(path);
    if (!r.Ok()) return {std::nullopt, r.error};
    switch (r.value->kind) {
        case PathTarget::Kind::VALUE: return {engine::ValueToText(r.value->value), {}};
        case PathTarget::Kind::OBJECT: return {r.value->object->ConsoleText(), {}};
        case PathTarget::Kind::METHOD: break;
    }
    return {std::nullopt, {Quoted(path) + " is an operation: use call", false}};
}

PathOutcome<bool> PathResolver::Shown(std::string_view path) const {
    engine::World::Scope scope(world);
    PathOutcome<PathTarget> r = Resolve(path);
    if (!r.Ok()) return {std::nullopt, r.error};
    if (r.value->kind == PathTarget::Kind::OBJECT) {
        Object* object = r.value->object.get();
        if (auto* go = dynamic_cast<engine::GameObject*>(object)) return {go->ActiveInHierarchy(), {}};
        if (auto* c = dynamic_cast<engine::Component*>(object)) {
            auto owner = c->OwnerShared();
            // A component whose scene object is gone counts as not shown; it is not an error.
            return {owner && owner->ActiveInHierarchy(), {}};
        }
    }
    return {std::nullopt, {Quoted(path) + " is not a scene object", false}};
}

// Returns nothing on success. The checks run from the path to the text: the target must be a
// value, have a setter and hold a type that text can express, and only then is the text parsed.
std::optional<PathError> PathResolver::Set(std::string_view path, const std::string& text) const {
    engine::World::Scope scope(world);
    PathOutcome<PathTarget> r = Resolve(path);
    if (!r.Ok()) return r.error;
    const PathTarget& t = *r.value;
    if (t.kind != PathTarget::Kind::VALUE) return PathError{Quoted(path) + " is not a value"};
    if (!t.setter) return PathError{Quoted(path) + " is read-only"};
    if (std::holds_alternative<engine::RefBase>(t.value) || std::holds_alternative<std::monostate>(t.value))
        return PathError{Quoted(path) + " cannot be set from text"};
    // The member's present value serves as the pattern that decides which type the text is read
    // as.
    std::optional<Value> v = ParseLike(t.value, text);
    if (!v) return PathError{Quoted(text) + " does not fit " + Quoted(path) + ": want " + KindName(t.value)};
    // The setter has the last word on a value of the right type. For `Time.timeScale`, `nan`
    // already fails in ParseLike, while -1 is a proper number that SetTimeScale refuses, which
    // gives this message.
    if (!t.setter(*v)) return PathError{"cannot set " + Quoted(path) + " to " + Quoted(text)};
    return std::nullopt;
}

std::optional<PathError> PathResolver::Call(std::string_view path) const {
    engine::World::Scope scope(world);
    PathOutcome<PathTarget> r = Resolve(path);
    if (!r.Ok()) return r.error;
    // Calling an empty std::function would throw, so a method without a body is refused like any
    // other target that is not an operation.
    if (r.value->kind != PathTarget::Kind::METHOD || !r.value->method)
        return PathError{Quoted(path) + " is not an operation"};
    // The result still holds the object the path reached, so that object stays alive until the
    // call returns, even if the operation removes it from the scene.
    r.value->method();
    return std::nullopt;
}

}  // namespace app
