#pragma once
// Camera: the orthographic camera the world is drawn through. Its object's position is the centre of the
// screen; orthographicSize is half the visible height in world units and the width follows the screen's
// aspect ratio. The camera director moves it from the live virtual camera every frame.
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/DrawContext.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;                       ///< world units, half the visible height
    Color backgroundColor = Color::RGB8(10, 14, 36);  ///< cleared to before the world is drawn

    /// The first enabled camera of an active object (tagged "MainCamera" ones first); null when none.
    static Camera* main();
    void OnEnable() override;
    void OnDisable() override;

    Vec2 position() const;
    /// Visible width over height (the screen's).
    static float aspect();
    /// The view this camera gives on a screen of the current size.
    View view() const;
    /// World point to screen pixels (y down, 0,0 top-left).
    Vec2 WorldToScreen(Vec3 world) const;
    /// Screen pixels (y down) to a world point at z 0.
    Vec3 ScreenToWorld(Vec2 screen) const;

private:
    REFLECT_TYPE(Camera)
};

}  // namespace engine
