#pragma once
// TouchLayout: the player's size and opacity for the touch controls, and the room they take from the
// camera. Every control under `controls` hangs from a screen corner; its offset from that corner and its
// size scale together, so a bigger layout grows inward from the edges and never leaves the screen; on a
// narrow screen it grows only until the two thumbs' controls are kMinMiddle apart. While
// the layer shows, every virtual camera may look past the level's sides by the controls' reach, so a hero
// at the level's first or last metre stands beside the stick or the buttons instead of under them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class UIRect;
}  // namespace engine

class TouchLayout : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> controls;  ///< parent of the corner-anchored controls
    engine::Ref<engine::CanvasGroup> fade;      ///< takes the opacity; apart from the group that hides them
    float size = 1;                             ///< scale of the controls, kMinSize..kMaxSize (from the settings)
    float opacity = 1;                          ///< kMinOpacity..1 (from the settings)

    static constexpr float kMinSize = 0.6f, kMaxSize = 1.4f, kMinOpacity = 0.25f;
    static constexpr float kMinMiddle = 60;  ///< canvas units kept free between the left and right controls

    /// Sets size and opacity (clamped to their ranges) and lays the controls out again.
    void SetLayout(float newSize, float newOpacity);
    /// Canvas units the widest control reaches in from the screen's left or right edge at the current size.
    float SideReach() const;
    /// The size the controls are drawn at: `size`, or less where the screen is too narrow for it.
    float FittedSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Placed {
        engine::Ref<engine::UIRect> rect;
        engine::Vec2 position, sizeDelta;
    };
    void Apply();
    void OnTouchMode(bool on);
    void OnSettingsChanged();
    void FrameCameras(bool touch) const;

    std::vector<Placed> placed_;
    bool touchShown_ = false;
    int _fittedFor = -1;  // the screen size the layout was fitted to
    REFLECT_TYPE(TouchLayout)
};
