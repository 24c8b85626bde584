#pragma once
#include <functional>

#include "engine/services/Services.h"

namespace engine {

// The social SDK has nothing to do locally: Init succeeds at once and the calls
// are only counted, so tests can see that the game started it and reported in.
class LocalSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) override;
    void ActivateApp() override { activations++; }

    int InitCalls() const { return initCalls; }
    int Activations() const { return activations; }
    // The SDK covers (false) or uncovers (true) the game, as its overlay would.
    void SetGameShown(bool shown);

private:
    bool initialized = false;
    int initCalls = 0;
    int activations = 0;
    std::function<void(bool)> hide;
};

}  // namespace engine
