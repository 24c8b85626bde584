/*
 * Names objects for log lines, tracks copied references and reports bad dereferences. While a
 * CopyWatch is on, copied references add themselves to its list and remove themselves when
 * destroyed, so the list holds no dangling pointers to them.
 */
#include "engine/scene/Object.h"

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// The page keeps the mangled name: the demangler would add 35 kB to its download.
std::string Demangled(const std::type_info& type) {
#ifdef __EMSCRIPTEN__
    return type.name();
#else
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
#endif
}
}  // namespace

std::string Describe(const Object& object) {
    if (auto* go = dynamic_cast<const GameObject*>(&object)) return "'" + go->name + "'";
    if (auto* c = dynamic_cast<const Component*>(&object)) {
        auto owner = c->OwnerShared();
        return c->TypeName() + (owner ? " on '" + owner->name + "'" : std::string(" (on no object)"));
    }
    return object.TypeName();
}

void RefBase::Noted() { copyWatch->copies.push_back(this); }

void RefBase::Forgotten() {
    // Temporaries die soon after they are made: look from the end.
    auto& copies = copyWatch->copies;
    // A reverse iterator's base() lies one past its element, so next(it).base() is the match
    // itself.
    if (auto it = std::find(copies.rbegin(), copies.rend(), this); it != copies.rend())
        copies.erase(std::next(it).base());
}

// Watches nest as a stack: the innermost one notes the copies, and its end brings the previous one
// back.
RefBase::CopyWatch::CopyWatch() : previous(copyWatch) { copyWatch = this; }
RefBase::CopyWatch::~CopyWatch() { copyWatch = previous; }

void RefBase::FailDereference(const std::type_info& type) const {
    // Equal in owner order to a default weak_ptr means no control block at all. An expired target
    // still has one, so expired() could not tell never set from gone.
    const bool empty = !target.owner_before(std::weak_ptr<Object>{}) && !std::weak_ptr<Object>{}.owner_before(target);
    std::string why;
    if (empty)
        why = "it was never set or was reset";
    else if (auto held = target.lock())
        why = "its target, " + Describe(*held) + ", was destroyed";
    else
        why = "its target no longer exists";
    const std::string line = "Ref<" + Demangled(type) + "> dereferenced, but " + why + " (test Alive() first)";
    Log::SetEcho(true);  // the process ends here: the line must reach stderr
    Log::Error(line);
    std::abort();
}

}  // namespace engine
