#pragma once
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

struct TaskState {
    Task::Handle handle;
    std::weak_ptr<Component> host;
    std::weak_ptr<TaskState> child;  // the task this one awaits, stopped with it
    bool stopped = false;
    bool resuming = false;
    bool Finished() const { return stopped || !handle || handle.done(); }
    ~TaskState();
};

// Runs the tasks of one world. Lists are walked as snapshots: a task started
// during a pass is first resumed on the next one.
class TaskScheduler {
public:
    TaskHandle Start(Task task, std::weak_ptr<Component> host);
    std::shared_ptr<TaskState> StartState(Task task, std::weak_ptr<Component> host);
    void Stop(const TaskHandle& handle);
    void StopHost(const Component* host);
    void StopAll();
    // Resumes tasks waiting for a physics step.
    void StepPhysics(double gameTime, double realTime, long long frame);
    // Resumes tasks waiting for a frame, a time, a condition or another task.
    void StepFrame(double gameTime, double realTime, long long frame);
    size_t RunningCount() const;

private:
    void Resume(const std::shared_ptr<TaskState>& s);
    bool Due(const TaskState& s, bool physicsPhase, double gameTime, double realTime, long long frame) const;
    void Step(bool physicsPhase, double gameTime, double realTime, long long frame);
    void Compact();
    std::vector<std::shared_ptr<TaskState>> running;
};

}  // namespace engine
