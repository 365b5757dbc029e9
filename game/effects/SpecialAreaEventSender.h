#pragma once
// A trigger area that raises scene-wired events when a collider on one of its layers enters or leaves.
// With onlyOnce it fires one event in all (the first enter, or leave) and never again.
#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"

class SpecialAreaEventSender : public engine::Behaviour {
public:
    engine::LayerMask layerMask;  ///< layers whose colliders count
    engine::EventList areaEnter;  ///< raised when a counted collider enters
    engine::EventList areaExit;   ///< raised when a counted collider leaves
    bool onlyOnce = false;        ///< fire one event in all
    bool done = false;            ///< an event has fired

    /// Run after the physics step; listeners may spawn, destroy and toggle objects.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Counts(const engine::Collider& other) const;

    REFLECT_TYPE(SpecialAreaEventSender)
};
