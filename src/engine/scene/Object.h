#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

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

// What a log line calls an object: a scene object by its name, a component by
// its type and its object's name.
std::string Describe(const Object& object);

// A weak reference to an object or component: reads as "no longer an object"
// once the target is destroyed.
// Traps: `->` and `*` on a reference that is empty or whose target is gone stop
// the game with a line naming the type (test Alive() or use Lock() first); and a
// component's reference the cloner must redirect has to be listed in its
// Reflect(), or a clone keeps pointing into the template (World::Instantiate
// logs an error naming the component when that happens).
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(std::weak_ptr<Object> target) : target(std::move(target)) {}
    RefBase(const RefBase& other) : target(other.target) {
        if (copyWatch) Noted();
    }
    RefBase(RefBase&&) noexcept = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) noexcept = default;
    ~RefBase() {
        if (copyWatch) Forgotten();
    }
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

    // While one lives on this thread, every reference copied is noted, so the
    // cloner can find the ones a component's Reflect() leaves out.
    class CopyWatch {
    public:
        CopyWatch();
        ~CopyWatch();
        CopyWatch(const CopyWatch&) = delete;
        CopyWatch& operator=(const CopyWatch&) = delete;
        // The references copied since the watch began that still exist.
        const std::vector<RefBase*>& Copies() const { return copies; }

    private:
        friend class RefBase;
        CopyWatch* previous;
        std::vector<RefBase*> copies;
    };

private:
    // The watch of this thread, if any: one test per copy while none is on.
    static constinit inline thread_local CopyWatch* copyWatch = nullptr;
    void Noted();
    void Forgotten();

protected:
    // Logs what was dereferenced and why it is not there, then aborts: a bug in our code.
    [[noreturn]] void FailDereference(const std::type_info& type) const;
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
    // Caller has checked Alive(); a dead target here is a bug in our own code, and stops the game.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    T* Get() const { return static_cast<T*>(LockObject().get()); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* Checked() const {
        T* t = Get();
        if (!t) FailDereference(typeid(T));
        return t;
    }
};

}  // namespace engine
