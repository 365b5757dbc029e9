#pragma once
// A magnet field: two alternative children, child 0 the field of polarity Zero and child 1 that of polarity
// One (their sprites, setters, zones and hazards are scene data). At most one is on at a time. Bosses and
// the field switch call SetMagnet; a zone inside a child that goes off tells the hero it left.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class SceneObject;
}

class MagnetFieldController : public engine::Behaviour {
public:
    /// Switches child `magnetic` (0 or 1) on and the other off; 2 switches both off. Asking for the field
    /// that is already the only one on changes nothing. Other values are logged and ignored.
    /// Safe inside physics callbacks.
    void SetMagnet(int magnetic);
    /// Switches both children off.
    void DisableAll();
    /// The polarity that is on: 0 or 1, or 2 when neither is (or the object lacks its two children).
    int Current() const;

    void Awake() override;

private:
    /// Child i (0 or 1), or null when the object has fewer children (logged once).
    engine::SceneObject* Field(int i) const;

    mutable bool _missingLogged = false;

    REFLECT_TYPE(MagnetFieldController)
};
