#pragma once
#include <string>

#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

// A small banner over every screen while the game cannot save: it says so and where,
// and goes away by itself once a later save gets through (the store retries each save).
// Taps pass through it.
class SaveNotice : public engine::Behaviour<SaveNotice> {
public:
    static constexpr const char* TYPE_NAME = "SaveNotice";
    static constexpr const char* TEMPLATE = "SaveNotice";

    // The banner's text for a store that fails to save to `folder`.
    static std::string Text(const std::string& folder);
    // The page's words: the store is fine, its copy into the browser's storage is not.
    static constexpr const char* BROWSER_TEXT =
        "Cannot save your progress in this browser: its storage is blocked or full. It is kept while the page stays "
        "open.";

    void Update() override;
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Label> message;

private:
    bool shown = false;
};

}  // namespace game
