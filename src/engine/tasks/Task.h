#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/Coroutine.h"

namespace engine {

class Component;
struct TaskState;

// What a suspended task waits for.
struct TaskWait {
    enum Kind { NONE, FRAME, PHYSICS, GAME_TIME, REAL_TIME, CONDITION, TASK };
    Kind kind = NONE;
    double until = 0;          // GAME_TIME / REAL_TIME: resume once the clock reaches it
    long long afterFrame = 0;  // never resume in the frame the wait began
    std::function<bool()> condition;
    std::weak_ptr<TaskState> task;
};

// A cooperative sequence: a C++20 coroutine stepped by the world's frame loop.
class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::weak_ptr<Component> host;
        std::weak_ptr<TaskState> self;
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    Handle handle;
};

// Awaiting a task inside another runs it on the same host until it ends.
struct TaskAwaiter {
    Task task;
    std::shared_ptr<TaskState> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle parent);
    void await_resume() const noexcept {}
};
inline TaskAwaiter operator co_await(Task&& t) { return TaskAwaiter{std::move(t), nullptr}; }

// A weak handle to a started task.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> s) : state(std::move(s)) {}
    bool Running() const;
    const std::weak_ptr<TaskState>& State() const { return state; }

private:
    std::weak_ptr<TaskState> state;
};

// Awaitables for the waits of the frame loop.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {  // game time, stops while the time scale is 0
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
// WaitUntil and WaitTask have constructors on purpose: g++ 12 destroys an
// aggregate temporary in a co_await twice, which frees what they hold.
struct WaitUntil {
    WaitUntil(std::function<bool()> condition = {}) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    // Even a condition that already holds waits: a task never runs past a wait in the call that reaches it.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitTask {
    WaitTask(TaskHandle handle = {}) : handle(std::move(handle)) {}
    TaskHandle handle;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
