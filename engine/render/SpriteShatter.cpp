/*
 * Replaces a sprite by a grid of textured quads and moves them until their time is up. Shatter
 * copies what it needs from the SpriteRenderer, builds the pieces and registers with the
 * RenderSystem; Simulate then ages and moves them, and Draw turns each into a rotated quad. The
 * registered_ flag pairs each AddSimulated with one removal, made by Simulate when the pieces run
 * out or by OnDestroy if that comes sooner.
 */
#include "engine/render/SpriteShatter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

REGISTER_COMPONENT(SpriteShatter)

void SpriteShatter::Reflect(TypeBuilder<SpriteShatter>& t) {
    t.Field("columns", &SpriteShatter::columns);
    t.Field("rows", &SpriteShatter::rows);
    t.Field("pieceLifetime", &SpriteShatter::pieceLifetime);
    t.Field("fadeTime", &SpriteShatter::fadeTime);
    t.Field("scatterSpeed", &SpriteShatter::scatterSpeed);
    t.Field("spinSpeed", &SpriteShatter::spinSpeed);
    t.Field("gravityScale", &SpriteShatter::gravityScale);
    t.Field("destroyWhenDone", &SpriteShatter::destroyWhenDone);
    t.Field<int>("sortingOrder", &SpriteShatter::sortingOrder);
    t.Private("_shattered", &SpriteShatter::shattered_);
    t.Operation("Shatter", &SpriteShatter::Shatter);
}

namespace {
RenderSystem* SystemOf(const Component& c) {
    Runtime* rt = c.sceneObject().runtime();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

// Works once: shattered_ is set only after a sprite was found, so a call that found none can be
// repeated later. The grid is held to 1..32 each way, at most 1024 pieces.
void SpriteShatter::Shatter() {
    if (shattered_) return;
    SpriteRenderer* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->sprite) {
        Log::Warning(Runtime::Describe(this) + ": nothing to shatter (no SpriteRenderer with a sprite)");
        return;
    }
    shattered_ = true;
    sprite_ = sr->sprite;
    color_ = sr->color;
    sortingOrder = sr->sortingOrder;
    const Sprite& s = *sprite_;
    int cols = std::clamp(columns, 1, 32), rws = std::clamp(rows, 1, 32);
    Affine2 world = transform().WorldMatrix();
    Vec3 scale = transform().lossyScale();
    // A negative scale mirrors the image just as a flip does, so the two together cancel out. The
    // sign is used up here, which is why the piece's half size takes the absolute scale.
    bool fx = sr->flipX != (scale.x < 0), fy = sr->flipY != (scale.y < 0);
    Vec2 size = s.size();
    Vec2 mn{-s.pivot.x * size.x, -s.pivot.y * size.y};
    Vec2 centre = world.Apply(mn + size * 0.5f);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    pieces_.clear();
    pieces_.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rws));
    for (int r = 0; r < rws; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Sheet rows run top-down; piece row 0 is the bottom one.
            int x0 = s.rect.x + s.rect.w * c / cols, x1 = s.rect.x + s.rect.w * (c + 1) / cols;
            // Both edges come from the same integer formula, so neighbouring rows meet without gap
            // or overlap: height 10 in 4 rows gives piece heights 2, 3, 2, 3 from the bottom up.
            int y1 = s.rect.y + s.rect.h - s.rect.h * r / rws, y0 = s.rect.y + s.rect.h - s.rect.h * (r + 1) / rws;
            // With more cells than pixels some cells are empty: width 2 in 4 columns has edges 0,
            // 0, 1, 1, 2 and yields two pieces.
            if (x1 <= x0 || y1 <= y0) continue;
            Vec2 lmin{mn.x + size.x * c / cols, mn.y + size.y * r / rws};
            Vec2 lmax{mn.x + size.x * (c + 1) / cols, mn.y + size.y * (r + 1) / rws};
            // Mirrors the cell about the pivot at local 0. Minimum and maximum trade places: 1..2
            // becomes -2..-1.
            if (sr->flipX) {
                float a = -lmax.x, b = -lmin.x;
                lmin.x = a;
                lmax.x = b;
            }
            if (sr->flipY) {
                float a = -lmax.y, b = -lmin.y;
                lmin.y = a;
                lmax.y = b;
            }
            Piece p;
            p.pos = world.Apply((lmin + lmax) * 0.5f);
            p.half = Vec2{(lmax.x - lmin.x) * std::fabs(scale.x), (lmax.y - lmin.y) * std::fabs(scale.y)} * 0.5f;
            p.src = {x0, y0, x1 - x0, y1 - y0};
            p.flipX = fx;
            p.flipY = fy;
            p.rot = transform().rotation();
            // Maps 0..1 to -1..1, so a draw of 0.75 with spinSpeed 360 spins at 180 degrees per
            // second.
            p.spin = (u(rng_) * 2 - 1) * spinSpeed;
            Vec2 out = (p.pos - centre).Normalized();
            // A piece right on the centre, such as the middle one of a 3 x 3 grid, has no outward
            // direction and is sent up.
            if (out.SqrLength() == 0) out = {0, 1};
            // Speeds lie between half and all of scatterSpeed: 1.5 to 3 at the default.
            p.vel = inheritVelocity + out * (scatterSpeed * (0.5f + 0.5f * u(rng_)));
            p.age = 0;
            pieces_.push_back(p);
        }
    }
    sr->SetEnabled(false);
    if (RenderSystem* rs = SystemOf(*this); rs && !registered_) {
        rs->AddSimulated(this);
        registered_ = true;
    }
}

// Changes velocities at once, so it acts only on pieces that already exist: call it after Shatter.
// With force 10 and radius 4, a piece at distance 1 gains 10 * (1 - 1/4) = 7.5 outwards.
void SpriteShatter::AddExplosion(Vec2 center, float force, float radius, float upwards) {
    if (radius <= 0) return;
    for (auto& p : pieces_) {
        Vec2 d = p.pos - center;
        float dist = d.Length();
        if (dist > radius) continue;
        float k = force * (1.f - dist / radius);
        Vec2 dir = dist > 1e-5f ? d / dist : Vec2{0, 1};
        p.vel += dir * k + Vec2{0, upwards * k};
    }
}

void SpriteShatter::OnDestroy() {
    if (!registered_) return;
    if (RenderSystem* rs = SystemOf(*this)) rs->RemoveSimulated(this);
    registered_ = false;
}

// Velocity is updated before position, so gravity acts within the same step. The pieces are born
// together and share one lifetime, so they also expire in the same call.
void SpriteShatter::Simulate(float dt) {
    if (!shattered_ || dt <= 0) return;
    Vec2 g = ProjectSettings::instance().gravity * gravityScale;
    float life = std::max(1e-3f, pieceLifetime);
    for (auto& p : pieces_) {
        p.age += dt;
        p.vel += g * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }
    std::erase_if(pieces_, [life](const Piece& p) { return p.age >= life; });
    if (!pieces_.empty()) return;
    // registered_ is cleared before the object is destroyed, so OnDestroy does not remove it a
    // second time.
    if (RenderSystem* rs = SystemOf(*this)) rs->RemoveSimulated(this);
    registered_ = false;
    if (destroyWhenDone) Runtime::Current().Destroy(&sceneObject());
}

void SpriteShatter::Draw(DrawContext& ctx) {
    if (!sprite_) return;
    float life = std::max(1e-3f, pieceLifetime);
    for (auto& p : pieces_) {
        float left = life - p.age;
        Color c = color_;
        // With fadeTime 0.5 and 0.25 seconds left, alpha is halved.
        if (fadeTime > 0 && left < fadeTime) c.a *= math::Clamp01(left / fadeTime);
        float a = p.rot * math::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        Vec2 ax{cs * p.half.x, sn * p.half.x}, ay{-sn * p.half.y, cs * p.half.y};
        // Corners run bottom-left, bottom-right, top-right, top-left, and `uv` below must keep
        // that order. Sheet y points down, so the bottom edge has the larger v.
        const Vec2 q[4] = {p.pos - ax - ay, p.pos + ax - ay, p.pos + ax + ay, p.pos - ax + ay};
        float u0 = float(p.src.x), u1 = float(p.src.x + p.src.w), vb = float(p.src.y + p.src.h), vt = float(p.src.y);
        if (p.flipX) std::swap(u0, u1);
        if (p.flipY) std::swap(vb, vt);
        const Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
        ctx.TexturedQuad(*sprite_, false, q, uv, c);
    }
}

}  // namespace engine
