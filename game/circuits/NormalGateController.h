#pragma once
// NormalGateController: a sliding gate (or lift) between its resting place and an open place, told to move
// by switches. The moving part rides a kinematic body stepped with the physics, so it pushes and carries
// the hero; a new order while it moves turns it round. A locked gate refuses orders.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Body;
}

class NormalGateController : public engine::Behaviour {
public:
    /// Within this squared distance (1e-5 units) the gate has arrived.
    static constexpr float kArrivedSq = 1e-10f;

    bool open = false;                                     ///< the last state asked for
    engine::Ref<engine::SceneObject> gateTransform;        ///< the part that moves
    engine::Ref<engine::SceneObject> targetGateTransform;  ///< marks the open place
    float moveSpeed = 5;                                   ///< world units per second
    bool locked = false;                                   ///< orders are refused while set
    bool _finished = true;
    int originalLayer = 0;
    int movingLayer = 0;
    engine::Vec3 originalPosition;  ///< the moving part's world position at wake: closed
    engine::Vec3 targetPosition;

    void Awake() override;
    void FixedUpdate() override;
    /// true opens, false closes; the target is taken now.
    void SetGateState(bool state);
    /// Locks or unlocks; does not move the gate.
    void SetGateLocked(bool state) { locked = state; }

private:
    engine::Vec3 _position;           // where the moving part was last sent
    engine::Ref<engine::Body> _body;  // the moving part's kinematic body, when it has one
    REFLECT_TYPE(NormalGateController)
};
