#pragma once
#include <chrono>

#include "app/Console.h"
#include "app/GameSession.h"

namespace app {

// Lets the console drive a game session. A front end that does more in a frame
// (events, drawing) overrides Frame and keeps the rest.
class SessionHost : public ConsoleHost {
public:
    explicit SessionHost(GameSession& session) : session(session) {}
    engine::World& GetWorld() override { return session.GetWorld(); }
    void Frame() override { session.Frame(); }
    void Restart() override { session.Restart(); }
    void Crash() override { session.Crash(); }
    void Quit() override { session.Quit(); }
    bool Quitting() const override { return session.Quitting(); }
    void ShiftClock(std::chrono::milliseconds by) override { session.ShiftClock(by); }
    void SetClock(engine::Instant at) override { session.SetClock(at); }

protected:
    GameSession& Session() const { return session; }

private:
    GameSession& session;
};

}  // namespace app
