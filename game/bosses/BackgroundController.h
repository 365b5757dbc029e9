#pragma once
// A level's parallax backdrop. Each layer follows the camera's travel since the level began by its own
// fraction (0 stays in the world, 1 moves with the camera); a wrapping layer jumps by whole tiles so a
// repeating backdrop never runs out. Layers are placed just before drawing, for that frame's camera. The
// camera's starting point is taken when the camera director has first placed it, so nothing jumps on the
// first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Camera;
}

struct BackgroundObject {
    engine::Ref<engine::SceneObject> objectTransform;  ///< the layer's object
    float offsetMultiplier = 0;                        ///< fraction of the camera's travel the layer follows
    bool warpAround = false;                           ///< jumps by whole tiles to stay near the camera
    float warpAroundSizeX = 0;                         ///< world units, above 0 for the x axis to wrap
    float warpAroundSizeY = 0;                         ///< world units, above 0 for the y axis to wrap
    REFLECT_TYPE(BackgroundObject)
};

class BackgroundController : public engine::Behaviour {
public:
    std::vector<BackgroundObject> backgroundObjects;
    bool useGlobalYOffsetMultiplier = false;  ///< vertical following uses yOffsetMultipliers
    float globalYOffsetMultiplier = 1;        ///< 0: every layer follows fully in y; 1: by its own fraction

    void Start() override;
    void OnDestroy() override;
    /// Places every layer for the main camera's position now; the camera director calls it before drawing.
    void BackgroundObjectsUpdate(engine::Camera& camera);

private:
    std::vector<engine::Vec3> startPosition;
    engine::Vec3 cameraOffset{0, 0, 0};
    engine::Ref<engine::Camera> cam;
    engine::Vec3 camStartPosition{0, 0, 0};
    bool _camStartTaken = false;
    std::vector<float> yOffsetMultipliers;
    bool _subscribed = false;
    REFLECT_TYPE(BackgroundController)
};
