#pragma once
#include <memory>
#include <string>

namespace engine {

class Reflector;

// Common base of scene objects and components: what a weak reference points at.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // Lists fields, properties and operations for the console and for cloning.
    virtual void Reflect(Reflector&) {}
    virtual std::string TypeName() const = 0;
    // What the console prints for a path ending on this object.
    virtual std::string ConsoleText() const { return TypeName(); }
    // Set by the world's destroy; references then read as gone even while someone still holds it.
    bool Destroyed() const { return destroyed; }

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    bool destroyed = false;
};

// A weak reference to an object or component: reads as "no longer an object"
// once the target is destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(std::weak_ptr<Object> target) : target(std::move(target)) {}
    bool Alive() const { return LockObject() != nullptr; }
    explicit operator bool() const { return Alive(); }
    // The live target, or nullptr once it is destroyed.
    std::shared_ptr<Object> LockObject() const {
        auto t = target.lock();
        return t && !t->Destroyed() ? t : nullptr;
    }
    void Reset() { target.reset(); }
    void SetObject(std::weak_ptr<Object> t) { target = std::move(t); }
    bool Is(const Object* o) const { return o && LockObject().get() == o; }

protected:
    std::weak_ptr<Object> target;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& t) : RefBase(std::static_pointer_cast<Object>(t)) {}
    Ref(T* t) : RefBase(t ? std::weak_ptr<Object>(t->weak_from_this()) : std::weak_ptr<Object>()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    // The live target, or nullptr.
    std::shared_ptr<T> Lock() const { return std::static_pointer_cast<T>(LockObject()); }
    // Caller has checked Alive(); a dead target here is a bug in our own code.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T* Get() const { return static_cast<T*>(LockObject().get()); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
};

}  // namespace engine
