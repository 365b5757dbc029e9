#pragma once
// LoadSceneOnTouch: a trigger area that loads a scene of the build when the hero (tagged "Player") enters
// it; the last scene of a run uses it to go back to the first. It asks once: more touches while the load is
// pending would queue the same scene again.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}

class LoadSceneOnTouch : public engine::Behaviour {
public:
    int buildIndex = 0;  ///< build index of the scene to load

    /// Starts the load (it takes effect at the end of the frame); an index outside the build logs an error.
    void OnTriggerEnter(engine::Collider& other) override;

    /// True once a load was asked for.
    bool requested() const { return _requested; }

private:
    bool _requested = false;
    REFLECT_TYPE(LoadSceneOnTouch)
};
