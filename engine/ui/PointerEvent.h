#pragma once
// Pointer events: what the event system hands to UI components under a finger or the mouse. A component
// takes part by implementing one of the handler interfaces below; the event system finds the handlers on
// the object under the pointer (or the nearest parent that has one) and calls every one of them there.
// Handlers run on the main thread inside the callback guard, never inside a physics callback.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;  ///< finger id, or EventSystem::kMousePointerId for the mouse
    Vec2 position;      ///< screen pixels, origin top-left, y down
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    /// A pointer went down on this object.
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    /// The pointer that went down on this object was lifted, wherever it is now.
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    /// A pointer that is down came over this object (also when it went down on it).
    virtual void OnPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    /// A pointer left this object, or was lifted while over it.
    virtual void OnPointerExit(const PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// A pointer went down and was lifted on this object.
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The pointer that went down on this object moved.
    virtual void OnDrag(const PointerEvent& e) = 0;
};

}  // namespace engine
