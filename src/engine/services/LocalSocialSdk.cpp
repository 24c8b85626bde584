/*
 * Completes Init inside the call itself, storing the hide callback first so that onComplete may
 * already use SetGameShown.
 */
#include "engine/services/LocalSocialSdk.h"

namespace engine {

void LocalSocialSdk::Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) {
    initCalls++;
    initialized = true;
    hide = std::move(onHide);
    if (onComplete) onComplete();
}

void LocalSocialSdk::SetGameShown(bool shown) {
    if (hide) hide(shown);
}

}  // namespace engine
