#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

namespace engine {

class GameObject;
class World;

// A behaviour attached to a scene object. The engine calls the virtual hooks in
// the frame order of the world; inactive objects and disabled components get none.
class Component : public Object {
public:
    Component() = default;
    // A copy keeps the settings, never the lifecycle or the owner.
    Component(const Component& other) : Object(), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The bare hooks mark the component, so the frame loop stops calling a hook nobody overrides.
    virtual void Update() { hasUpdate = false; }
    virtual void FixedUpdate() { hasFixedUpdate = false; }
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Named message or animation event; true when this component handles `name`.
    virtual bool OnMessage(std::string_view /*name*/, const std::any& /*arg*/) { return false; }

    virtual std::shared_ptr<Component> CloneComponent() const = 0;
    // By default a component reads as its object: shown or hidden.
    std::string ConsoleText() const override;

    GameObject& Owner() const;
    std::shared_ptr<GameObject> OwnerShared() const { return owner.lock(); }
    World& GetWorld() const;
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool Awoken() const { return awoken; }

    // Starts `task` hosted here; it runs up to its first wait inside this call.
    TaskHandle StartTask(Task task);
    // Whether a task was ever started here; stopping the tasks of one that never did costs nothing.
    bool HostsTasks() const { return hostsTasks; }
    void StopTask(const TaskHandle& handle);
    void StopAllTasks();

protected:
    // A component with nothing to do for a while leaves the update list until it resumes;
    // a resumed one is first updated on the next frame.
    void PauseUpdates();
    void ResumeUpdates();

private:
    friend class GameObject;
    friend class World;
    std::weak_ptr<GameObject> owner;
    // The same object, used only while `owner` says it lives: Owner() is called
    // all over every frame, and need not lock the handle each time.
    GameObject* ownerObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableCalled = false;
    bool started = false;
    bool hasUpdate = true;
    bool listedForUpdate = false;  // on its world's update list
    bool hasFixedUpdate = true;
    bool hostsTasks = false;
    bool ownerActive = false;  // the owner's active-in-hierarchy flag, kept by the owner
    uint64_t sequence = 0;     // waking order in its world
};

// Gives a component class its copy-based clone and its type name.
template <class T>
class Behaviour : public Component {
public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
    std::string TypeName() const override { return T::TYPE_NAME; }
};

}  // namespace engine
