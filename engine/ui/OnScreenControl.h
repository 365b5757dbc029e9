#pragma once
// OnScreenControl: the base of touch controls that feed the input layer. It writes its value into the
// control its path names ("<Touch>/jump"), which the action maps bind like any key, so a handler cannot
// tell a touch from a key. The path is looked up when the control is enabled; disabling it sets the
// control back to zero, so a button hidden while held does not stay pressed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class OnScreenControl : public Behaviour {
public:
    /// The input control this one feeds; empty feeds nothing.
    virtual const std::string& controlPath() const = 0;

    /// Writes a value (buttons in x); handlers hear it at once. Allocates nothing.
    void SendValueToControl(Vec2 value);
    void SendDefaultValueToControl() { SendValueToControl({0, 0}); }
    /// Looks the path up again (after code changed it).
    void Rebind();
    /// The value last written.
    Vec2 sentValue() const { return sent_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int controlId_ = -1;
    bool bound_ = false;
    Vec2 sent_;
};

}  // namespace engine
