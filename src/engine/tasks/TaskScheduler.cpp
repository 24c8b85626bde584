#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

TaskState::~TaskState() {
    if (handle) handle.destroy();
}

bool TaskHandle::Running() const {
    auto s = state.lock();
    return s && !s->Finished();
}

namespace {
TaskWait& WaitOf(Task::Handle h) { return h.promise().wait; }
long long CurrentFrame() { return World::Current() ? World::Current()->GetTime().frameCount : 0; }
}  // namespace

void NextFrame::await_suspend(Task::Handle h) const {
    WaitOf(h) = TaskWait{TaskWait::FRAME, 0, CurrentFrame(), {}, {}};
}
void NextPhysicsStep::await_suspend(Task::Handle h) const {
    WaitOf(h) = TaskWait{TaskWait::PHYSICS, 0, CurrentFrame(), {}, {}};
}
void WaitSeconds::await_suspend(Task::Handle h) const {
    double now = World::Current() ? World::Current()->GetTime().time : 0;
    WaitOf(h) = TaskWait{TaskWait::GAME_TIME, now + seconds, CurrentFrame(), {}, {}};
}
void WaitRealSeconds::await_suspend(Task::Handle h) const {
    double now = World::Current() ? World::Current()->GetTime().realtimeSinceStartup : 0;
    WaitOf(h) = TaskWait{TaskWait::REAL_TIME, now + seconds, CurrentFrame(), {}, {}};
}
void WaitUntil::await_suspend(Task::Handle h) const {
    WaitOf(h) = TaskWait{TaskWait::CONDITION, 0, CurrentFrame(), condition, {}};
}
void WaitTask::await_suspend(Task::Handle h) const {
    WaitOf(h) = TaskWait{TaskWait::TASK, 0, CurrentFrame(), {}, handle.State()};
}

bool TaskAwaiter::await_suspend(Task::Handle parent) {
    World* world = World::Current();
    if (!world) return false;  // no loop to run it: skip rather than hang
    auto self = parent.promise().self.lock();
    // A stopped task only runs on to its next wait; it must not start a child there.
    if (self && self->stopped) return true;
    child = world->Tasks().StartState(std::move(task), parent.promise().host);
    if (self && self->stopped) {  // the child's first steps stopped us (say, by disabling the host)
        if (child) world->Tasks().Stop(TaskHandle(child));
        return true;  // suspend so the scheduler ends us here
    }
    if (!child || child->Finished()) return false;
    if (self) self->child = child;
    WaitOf(parent) = TaskWait{TaskWait::TASK, 0, CurrentFrame(), {}, child};
    return true;
}

TaskHandle TaskScheduler::Start(Task task, std::weak_ptr<Component> host) {
    return TaskHandle(StartState(std::move(task), std::move(host)));
}

std::shared_ptr<TaskState> TaskScheduler::StartState(Task task, std::weak_ptr<Component> host) {
    if (!task.Valid()) return nullptr;
    auto s = std::make_shared<TaskState>();
    s->handle = task.Release();
    s->host = host;
    s->handle.promise().host = host;
    s->handle.promise().self = s;
    running.push_back(s);
    Resume(s);  // runs to its first wait
    return s;
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& s) {
    if (s->Finished() || s->resuming) return;
    s->resuming = true;
    s->handle.promise().wait = TaskWait{};
    s->handle.resume();
    s->resuming = false;
    if (s->stopped && s->handle) {  // stopped from inside its own step
        s->handle.destroy();
        s->handle = {};
    }
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    auto s = handle.State().lock();
    if (!s || s->stopped) return;
    s->stopped = true;
    if (auto c = s->child.lock()) Stop(TaskHandle(c));
    if (!s->resuming && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void TaskScheduler::StopHost(const Component* host) {
    if (!host || !host->HostsTasks()) return;
    // Compared by owner, so no host is locked; indexed, as a stopped frame's cleanup may start a task.
    const std::weak_ptr<const Object> key = host->weak_from_this();
    for (size_t i = 0; i < running.size(); i++) {
        const std::weak_ptr<Component>& h = running[i]->host;
        if (!h.owner_before(key) && !key.owner_before(h)) Stop(TaskHandle(running[i]));
    }
}

void TaskScheduler::StopAll() {
    auto snapshot = running;
    for (auto& s : snapshot) Stop(TaskHandle(s));
    running.clear();
}

bool TaskScheduler::Due(const TaskState& s, bool physicsPhase, double gameTime, double realTime,
                        long long frame) const {
    const TaskWait& w = s.handle.promise().wait;
    if (physicsPhase) return w.kind == TaskWait::PHYSICS;
    if (frame <= w.afterFrame) return false;  // a wait of 0 resumes on a later frame
    switch (w.kind) {
        case TaskWait::NONE:
        case TaskWait::FRAME: return true;
        case TaskWait::PHYSICS: return false;
        case TaskWait::GAME_TIME: return gameTime >= w.until;
        case TaskWait::REAL_TIME: return realTime >= w.until;
        case TaskWait::CONDITION: return !w.condition || w.condition();
        case TaskWait::TASK: {
            auto t = w.task.lock();
            return !t || t->Finished();
        }
    }
    return false;
}

void TaskScheduler::Step(bool physicsPhase, double gameTime, double realTime, long long frame) {
    // Indexed up to the count at the start: a task started during the pass waits
    // for the next one, and nothing leaves the list before Compact.
    for (size_t i = 0, n = running.size(); i < n && i < running.size(); i++) {
        const TaskState& state = *running[i];
        if (state.Finished()) continue;
        auto host = state.host.lock();
        if (!host || !host->IsActiveAndEnabled()) {  // hosts that went away take their tasks
            Stop(TaskHandle(running[i]));
            continue;
        }
        if (!Due(state, physicsPhase, gameTime, realTime, frame)) continue;
        auto keep = running[i];  // the list may grow while it runs
        Resume(keep);
    }
    Compact();
}

void TaskScheduler::StepPhysics(double gameTime, double realTime, long long frame) {
    Step(true, gameTime, realTime, frame);
}

void TaskScheduler::StepFrame(double gameTime, double realTime, long long frame) {
    Step(false, gameTime, realTime, frame);
}

void TaskScheduler::Compact() {
    running.erase(std::remove_if(running.begin(), running.end(), [](auto& s) { return s->Finished(); }), running.end());
}

size_t TaskScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(running.begin(), running.end(), [](auto& s) { return !s->Finished(); }));
}

}  // namespace engine
