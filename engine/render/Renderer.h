#pragma once
// Renderer: the base of every component that draws in the world (sprites, lines, particles, world text,
// shatter pieces). The render system walks the scene each frame and draws the enabled renderers of active
// objects, back to front by (sortingOrder, farther z first, kind, hierarchy order).
#include "engine/core/Component.h"

namespace engine {

class DrawContext;

/// Tie-break between kinds at the same sorting order and z: tiles under sprites under text, lines, particles.
enum class DrawKind { Tiles = 0, Sprite = 1, Text = 2, Line = 3, Particles = 4 };

class Renderer : public Component {
public:
    int sortingOrder = 0;  ///< higher draws in front

    /// Draws into the current frame. Called by the render system only, never inside a physics callback.
    virtual void Draw(DrawContext& ctx) = 0;
    virtual DrawKind drawKind() const { return DrawKind::Sprite; }
    /// Advances by `dt` seconds of scaled game time; called after Update for renderers that asked for it
    /// with RenderSystem::AddSimulated.
    virtual void Simulate(float dt) { (void)dt; }
};

}  // namespace engine
