#pragma once
// VirtualCamera: one way of framing the scene. The camera director makes the enabled virtual camera with
// the highest priority live and moves the Camera from it, blending over 0.5 s when the live one changes.
// Following: the framed point stays put while the target moves inside the dead zone; outside it the point
// catches up with `damping` (seconds to cover 99% of the gap). The view is kept inside the confiner.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {

class VirtualCamera : public Component {
public:
    Ref<SceneObject> follow;        ///< what it frames; empty: it stays where it is
    Vec2 followOffset{0, 0};        ///< world units added to the target's position
    Vec2 damping{0.5f, 0.5f};       ///< seconds of game time per axis; 0 follows at once
    Vec2 deadZone{0, 0};            ///< world units, width and height of the box the target may roam
    float orthographicSize = 5;     ///< lens: half the visible height in world units
    int priority = 10;              ///< the highest enabled one is live
    bool useConfiner = false;       ///< keep the view inside confinerMin..confinerMax
    Vec2 confinerMin{0, 0};         ///< world units
    Vec2 confinerMax{0, 0};         ///< world units
    bool confineToTileMap = false;  ///< keep the view inside the level's tile maps (when it has any)
    /// How far the view may reach past the confiner's left and right edges, in view heights: room for
    /// controls drawn over the screen's sides, so a target at the bounds' edge still shows beside them.
    float sideOverscan = 0;

    /// Where it frames now (world units); its object's transform follows unless it carries the Camera.
    Vec2 state() const { return state_; }
    /// Moves the framed point onto the target at once (next update does no damping).
    void SnapToTarget();
    /// Advances the follow by `dt` seconds for a view of the given aspect; the director calls it.
    void UpdateState(float dt, float aspect);
    /// Order in which it last became enabled (ties in priority go to the latest).
    long activation() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 Target() const;
    Vec2 Confine(Vec2 p, float aspect) const;
    bool ConfineBounds(Vec2& mn, Vec2& mx) const;
    Vec2 state_{0, 0};
    bool valid_ = false;
    long activation_ = 0;
    REFLECT_TYPE(VirtualCamera)
};

}  // namespace engine
