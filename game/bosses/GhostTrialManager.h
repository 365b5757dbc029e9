#pragma once
// The ghost trial: once started, ghost blocks appear one every spawnInterval seconds at random places in
// the rectangle between two corners. Each block answered counts one hit on the hint line ("7/30"); at the
// total the line shows "PASS!!!!!!" and onTrialPass is raised, once, for the room's exit door.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"

namespace engine {
class Template;
}

class GhostTrialManager : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Template>> ghostBlocks;  ///< block templates; the first two are drawn from
    float spawnInterval = 5;                                     ///< seconds of game time between two spawns
    engine::Ref<engine::SceneObject> LeftUpCorner;               ///< upper-left corner of the spawn rectangle
    engine::Ref<engine::SceneObject> RightDownCorner;            ///< lower-right corner of the spawn rectangle
    int totalNumber = 30;                                        ///< hits needed to pass
    int hitCount = 0;                                            ///< blocks answered so far
    /// Raised once, when hitCount reaches totalNumber: what the room opens.
    engine::EventList onTrialPass;

    /// Starts spawning (wired to the room's start trigger); a trial already started carries on alone.
    void OnTrialStart();
    /// One block answered: counts it and shows the count, or the pass.
    void OnHitIncrease();
    /// Spawns one block at a random place in the rectangle; returns it, or null when there is no template.
    engine::SceneObject* SpawnBlock();

    bool started() const { return _started; }
    bool passed() const { return _passed; }

private:
    engine::Routine SpawnClock();
    void ShowHint(const std::string& text, float seconds);

    bool _started = false;
    bool _passed = false;
    bool _warnedNoTemplate = false;
    REFLECT_TYPE(GhostTrialManager)
};
