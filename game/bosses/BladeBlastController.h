#pragma once
// One piece of a blade blast: on start it leaves its parent (the blast's origin) and settles at its own
// distance from it, turned outwards at a random angle up to rotationRange, mirrored with the parent.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class BladeBlastController : public engine::Behaviour {
public:
    float rotationRange = 45;  ///< degrees above the horizontal the piece may fly at
    bool flipX = false;        ///< fly to the other side (a mirrored parent does the same; both cancel)

    void Start() override;
    /// Places the piece at angle `degrees`; Start calls it with a random angle.
    void Fly(float degrees);

    REFLECT_TYPE(BladeBlastController)
};
