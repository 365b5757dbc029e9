#pragma once
// SpawnGroup: the runtime's record of one spawned tree kept for reuse (engine/core/Reuse.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// One spawned tree kept for reuse: its objects in walk order (where each hangs), the pristine twin whose
/// state it takes, the holders each handle had when fresh, and the pieces destroyed so far.
struct SpawnGroup {
    uint64_t key = 0;
    std::vector<Ref<SceneObject>> members;
    std::vector<int> parentIndex;  // -1 for the root
    std::vector<size_t> siblingIndex;
    std::unique_ptr<SceneObject> pristine;
    std::vector<long> freshUses;
    std::vector<std::unique_ptr<SceneObject>> parked;
    std::unique_ptr<SceneObject> ready;  // put back together and fresh, waiting for a spawn
    bool listed = false;                 // in this frame's parked list
};

}  // namespace engine
