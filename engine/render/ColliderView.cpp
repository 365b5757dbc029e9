/*
 * Draws an outline of each shape the physics system reports, as coloured lines in a debug pass of
 * the render system. Attach may be called every frame: it gives up until a render system exists,
 * adds the pass once, then does nothing. The pass looks physics up on each run, and draws nothing
 * without it.
 */
#include "engine/render/ColliderView.h"

#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

const bool g_registered = RegisterSystem([](Runtime&) { return std::make_unique<ColliderView>(); });

constexpr int kDrawOrder = 1000;  // over any other debug pass
constexpr int kCircleSides = 20;

void DrawColliders(DrawContext& ctx, const PhysicsSystem& physics) {
    // Two screen pixels in world units, whatever the zoom: 0.02 at 100 pixels per unit.
    float w = 2.f / ctx.view().pixelsPerUnit();
    physics.ForEachCollider([&](const ColliderShape& s) {
        Color c = s.isTrigger ? Color{1, 0.9f, 0.2f} : s.isStatic ? Color{0.3f, 1, 0.3f} : Color{0.2f, 0.9f, 1};
        if (s.kind == ColliderShape::Kind::Circle) {
            for (int i = 0; i < kCircleSides; ++i) {
                float a0 = 2 * math::Pi * i / kCircleSides, a1 = 2 * math::Pi * (i + 1) / kCircleSides;
                ctx.Line(s.center + Vec2{std::cos(a0), std::sin(a0)} * s.radius,
                         s.center + Vec2{std::cos(a1), std::sin(a1)} * s.radius, w, c, c);
            }
            return;
        }
        int n = s.pointCount;
        // A polygon closes and other point lists stay open: 4 points give 4 lines, the last from
        // point 3 to point 0, or else 3.
        int segments = s.kind == ColliderShape::Kind::Polygon ? n : n - 1;
        for (int i = 0; i < segments && n > 1; ++i) ctx.Line(s.points[i], s.points[(i + 1) % n], w, c, c);
    });
}

}  // namespace

void ColliderView::Attach() {
    if (attached_) return;
    auto* render = runtime().GetSystem<RenderSystem>();
    if (!render) return;
    // The pass holds the runtime, not this system, so nothing points at it while the systems are torn down.
    Runtime* rt = &runtime();
    render->AddDebugPass(
        [rt](DrawContext& ctx) {
            if (auto* physics = rt->GetSystem<PhysicsSystem>()) DrawColliders(ctx, *physics);
        },
        kDrawOrder);
    attached_ = true;
}

}  // namespace engine
