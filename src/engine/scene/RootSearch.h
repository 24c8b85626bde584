#pragma once
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// Searches of a scene's root objects, depth-first from the first root; the
// world's FindObject(s)OfType and the managers' singleton accessor share them.
template <class T>
T* FindInRoots(const std::vector<std::shared_ptr<GameObject>>& roots, bool includeInactive) {
    for (auto& root : roots)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindAllInRoots(const std::vector<std::shared_ptr<GameObject>>& roots, bool includeInactive) {
    std::vector<T*> out;
    for (auto& root : roots) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine
