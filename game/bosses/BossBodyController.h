#pragma once
// A segmented body strung between this object (the base) and a moving head: bodyCount segments spawned
// from bodyPart on start, kept evenly spaced on the straight line to the head every frame, all drawn
// behind the other sprites.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class BossBodyController : public engine::Behaviour {
public:
    /// Sorting orders start this far below the segment count, so every segment draws behind the rest.
    static constexpr int kBehindOrder = -20;

    int bodyCount = 3;
    std::shared_ptr<engine::Template> bodyPart;                    ///< one segment (with a SpriteRenderer)
    engine::Ref<engine::SceneObject> headTransform;                ///< the head the segments reach to
    std::vector<engine::Ref<engine::SceneObject>> bodyTransforms;  ///< the segments, base side first

    void Start() override;
    void Update() override;

    REFLECT_TYPE(BossBodyController)
};
