/*
 * Slides a part between its waking position and a marked place. SetGateState only picks the target
 * and clears the finished flag; FixedUpdate then moves the part a little each physics step until
 * it arrives and sets the flag again. The controller's own object wears the moving layer in
 * between. Locking refuses new orders but lets a movement already under way run to its end.
 */
#include "game/circuits/NormalGateController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"

using namespace engine;

REGISTER_COMPONENT(NormalGateController)
void NormalGateController::Reflect(TypeBuilder<NormalGateController>& t) {
    t.Field("open", &NormalGateController::open);
    t.Field("gateTransform", &NormalGateController::gateTransform);
    t.Field("targetGateTransform", &NormalGateController::targetGateTransform);
    t.Field("moveSpeed", &NormalGateController::moveSpeed);
    t.Field("locked", &NormalGateController::locked);
    t.Private("_finished", &NormalGateController::_finished);
    t.Private("originalLayer", &NormalGateController::originalLayer);
    t.Private("movingLayer", &NormalGateController::movingLayer);
    t.Private("originalPosition", &NormalGateController::originalPosition);
    t.Private("targetPosition", &NormalGateController::targetPosition);
    t.Operation("SetGateState", &NormalGateController::SetGateState);
    t.Operation("SetGateLocked", &NormalGateController::SetGateLocked);
}

void NormalGateController::Awake() {
    if (!gateTransform) gateTransform = &sceneObject();
    // Closing returns the moving part to where it started, wherever the controller itself stands.
    originalPosition = gateTransform->transform.position();
    _position = originalPosition;
    targetPosition = originalPosition;
    originalLayer = sceneObject().layer();
    movingLayer = Layers::NameToLayer("Default");
    _body = gateTransform->GetComponent<Body>();
}

void NormalGateController::SetGateState(bool state) {
    if (locked) {
        Log::Info("This gate is locked so SetGateState will be ignored.");
        return;
    }
    _finished = false;
    // Records the order at once, so it can read true while the gate is still travelling.
    open = state;
    sceneObject().SetLayer(movingLayer);
    if (state) {
        if (SceneObject* t = targetGateTransform.get())
            targetPosition = Vec3{t->transform.position().xy(), originalPosition.z};
        else Log::Error(sceneObject().Path() + ": NormalGateController has no targetGateTransform to open to");
    } else {
        targetPosition = originalPosition;
    }
    // Starting from the part's actual place lets an order given halfway turn it round without a
    // jump.
    if (SceneObject* g = gateTransform.get()) _position = g->transform.position();
}

// Moved in the physics step, so a kinematic gate sweeps the hero along instead of jumping into it.
void NormalGateController::FixedUpdate() {
    if (_finished) return;
    SceneObject* g = gateTransform.get();
    const Vec3 delta = targetPosition - _position;
    const float distSq = delta.x * delta.x + delta.y * delta.y;  // the gate slides in its own plane
    // Arrival is noticed in the step after the last move, because the distance is measured before
    // moving. It also keeps the division by the distance below from meeting zero.
    if (!g || distSq < kArrivedSq) {
        _finished = true;
        sceneObject().SetLayer(originalLayer);
        return;
    }
    const float step = moveSpeed * Time::fixedDeltaTime();
    const float dist = std::sqrt(distSq);
    // At speed 5 and a fixed step of 0.02 s the part covers 0.1 units. With 2 units left it moves
    // by 0.1 / 2 = 0.05 of the way; with 0.04 left it lands exactly on the target instead of
    // overshooting.
    _position = dist <= step ? targetPosition : _position + delta * (step / dist);
    if (Body* b = _body.get()) b->MovePosition(Vec2{_position.x, _position.y});
    else g->transform.SetPosition(_position);
}
