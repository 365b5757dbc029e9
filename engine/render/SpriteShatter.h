#pragma once
// SpriteShatter: breaks the sprite of its object's SpriteRenderer into a grid of pieces that fly apart,
// fall, spin and fade; the renderer is switched off. Pieces are simulated after Update with scaled time.
// When the last piece is gone the object is destroyed (destroyWhenDone) or the shatter simply ends.
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteShatter : public Renderer {
public:
    int columns = 4;
    int rows = 4;
    float pieceLifetime = 1.2f;  ///< seconds
    float fadeTime = 0.5f;       ///< seconds at the end of a piece's life in which it fades out
    float scatterSpeed = 3;      ///< world units per second, outwards from the sprite's centre (up to)
    float spinSpeed = 360;       ///< degrees per second (up to, either way)
    float gravityScale = 1;      ///< times the project's gravity
    Vec2 inheritVelocity{0, 0};  ///< world units per second added to every piece (the body's velocity)
    bool destroyWhenDone = true;

    /// Breaks the sprite now; logged and skipped without a SpriteRenderer with a sprite. Once per object.
    void Shatter();
    bool shattered() const { return shattered_; }
    int pieceCount() const { return static_cast<int>(pieces_.size()); }
    Vec2 PiecePosition(int i) const {
        return i >= 0 && i < pieceCount() ? pieces_[static_cast<size_t>(i)].pos : Vec2{};
    }
    Vec2 PieceVelocity(int i) const {
        return i >= 0 && i < pieceCount() ? pieces_[static_cast<size_t>(i)].vel : Vec2{};
    }
    /// Pushes every piece within `radius` of `center` outwards by up to `force` (world units per second,
    /// full at the centre, none at the radius), plus `upwards` times that upwards.
    void AddExplosion(Vec2 center, float force, float radius, float upwards = 0);

    void OnDestroy() override;
    void Simulate(float dt) override;
    void Draw(DrawContext& ctx) override;

private:
    struct Piece {
        Vec2 pos, vel;
        float rot, spin;
        Vec2 half;  // world units
        PixelRect src;
        bool flipX, flipY;
        float age;
    };
    std::vector<Piece> pieces_;
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool shattered_ = false;
    bool registered_ = false;
    std::minstd_rand rng_{777};
    REFLECT_TYPE(SpriteShatter)
};

}  // namespace engine
