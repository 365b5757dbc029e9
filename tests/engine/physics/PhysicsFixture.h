/*
 * Counts and stores the physics callbacks an object receives, and gives tests short ways to reach
 * layers, bodies and contacts. A test loads its scene first, then attaches a log to a named
 * object, steps the engine and reads the log back. A test that must act in the middle of a
 * callback sets one of the log's hooks, which run from inside that callback.
 */
#pragma once
// What the physics tests share: a fixture that boots the engine with the project's layers, and a
// behaviour that records every physics callback it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace gctest {

// Enter and exit are written to events, but stay is only counted, so a long overlap does not flood
// the list.
class ContactLog : public engine::Behaviour {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0, collisionEnter = 0, collisionExit = 0;
    std::vector<std::string> events;            ///< "TriggerEnter:OtherName" in arrival order
    // Enters and exits share this list in arrival order, so after an exit back() is the exit's
    // argument.
    std::vector<engine::Collision> collisions;  ///< every OnCollisionEnter/Exit argument
    std::function<void(ContactLog&, engine::Collider&)> onTriggerEnter, onTriggerStay, onTriggerExit;
    std::function<void(ContactLog&, const engine::Collision&)> onCollisionEnter;

    void OnTriggerEnter(engine::Collider& o) override {
        ++triggerEnter;
        // Recorded before the hook runs, so a hook already finds its own event counted and listed.
        events.push_back("TriggerEnter:" + o.sceneObject().name);
        if (onTriggerEnter) onTriggerEnter(*this, o);
    }
    void OnTriggerStay(engine::Collider& o) override {
        ++triggerStay;
        if (onTriggerStay) onTriggerStay(*this, o);
    }
    void OnTriggerExit(engine::Collider& o) override {
        ++triggerExit;
        events.push_back("TriggerExit:" + o.sceneObject().name);
        if (onTriggerExit) onTriggerExit(*this, o);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisionEnter;
        collisions.push_back(c);
        // The collider in the argument is the other side's, so the event names the object that was
        // touched.
        events.push_back("CollisionEnter:" + c.collider->sceneObject().name);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        ++collisionExit;
        collisions.push_back(c);
        events.push_back("CollisionExit:" + c.collider->sceneObject().name);
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    engine::PhysicsSystem& physics() { return *rt().GetSystem<engine::PhysicsSystem>(); }
    static int Layer(const char* name) { return engine::Layers::NameToLayer(name); }
    static engine::LayerMask Mask(std::initializer_list<std::string_view> names) {
        return engine::LayerMask::GetMask(names);
    }
    // Each call adds another log to the object; keep the returned pointer instead of calling
    // again.
    ContactLog* Log(std::string_view object) { return Find(object)->AddComponent<ContactLog>(); }
    engine::Body* BodyOf(std::string_view object) { return Get<engine::Body>(object); }
    /// Every contact of a body through a filter.
    std::vector<engine::ContactPoint> Contacts(std::string_view object, const engine::ContactFilter& f = {}) {
        // Room for 32 contacts; any beyond that are not returned.
        engine::ContactPoint buf[32];
        int n = BodyOf(object)->GetContacts(f, buf, 32);
        return {buf, buf + n};
    }
};

}  // namespace gctest
