// The Playground as a player sees it: every blade draws its own slash over its hit box in front of the
// hero, one target of each type stands on the floor wearing the bubble of its type, and the circuit board
// lies behind everything and covers the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/TileMap.h"
#include "game/enemies/EnemyHealth.h"
#include "support/EngineFixture.h"

using engine::Bounds;
using engine::SpriteRenderer;
using engine::Vec2;
using Type = EnemyHealth::EnemyType;

namespace gctest {
namespace {

/// World rectangle a renderer covers (the templates here never rotate their art).
Bounds Drawn(const SpriteRenderer& r) {
    const Vec2 size = r.drawnSize();
    // The pivot is a fraction of the drawn size, so the lower corner lies at minus pivot times
    // size from the origin: a 2 by 1 sprite with pivot 0.5, 0.5 runs from (-1, -0.5) to (1, 0.5).
    const Vec2 lo{-r.sprite->pivot.x * size.x, -r.sprite->pivot.y * size.y};
    const Vec2 a = r.transform().TransformPoint(lo), b = r.transform().TransformPoint(lo + size);
    // A negative scale swaps the corners, so they are put in order again before the centre and
    // half size are taken.
    const Vec2 mn{std::min(a.x, b.x), std::min(a.y, b.y)}, mx{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

/// Share of `inner`'s area that `outer` covers.
float Covered(const Bounds& inner, const Bounds& outer) {
    // The overlap on an axis is the smaller upper edge minus the larger lower edge: 0 to 2 against
    // 1 to 5 gives 2 - 1 = 1, half of the inner width.
    const float w = std::min(inner.max().x, outer.max().x) - std::max(inner.min().x, outer.min().x);
    const float h = std::min(inner.max().y, outer.max().y) - std::max(inner.min().y, outer.min().y);
    // Without this, rectangles apart on both axes would multiply two negatives into a positive
    // share. It also returns before the division when `inner` has no area.
    if (w <= 0 || h <= 0) return 0;
    return w * h / (inner.size().x * inner.size().y);
}

std::string FrameOf(const SpriteRenderer* r) { return r && r->sprite ? r->sprite->name : "(none)"; }

// The tests only read the scene as it stands one frame after loading; none of them steps it
// further.
class PlaygroundVisual : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene("Playground");
        Frames(1);  // shapes exist after the first step
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that
        // logged errors.
        ASSERT_TRUE(Errors().empty());
    }
    template <class T> std::vector<T*> All() {
        std::vector<T*> out;
        for (auto& root : rt().roots()) {
            root->GetComponents(out);
            root->GetComponentsInChildren(out, true);
        }
        // std::unique drops only neighbouring duplicates, hence the sort. A component gathered
        // twice would spoil the count per type. The order is by address, not by place in the
        // scene.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

TEST_F(PlaygroundVisual, EveryBladeDrawsItsOwnSlashOverItsHitBoxInFrontOfTheHero) {
    const auto* hero = Get<SpriteRenderer>("Hero");
    ASSERT_NE(hero, nullptr);
    struct Blade {
        const char* object;
        const char* frame;
    };
    const Blade blades[] = {
        {"ComboSingle", "single"}, {"ComboDouble", "double"},     {"ComboTriple", "triple"},          {"Run", "run"},
        {"Spin", "spin"},          {"AirCharged", "air_charged"}, {"GroundCharged", "ground_charged"}};
    for (const Blade& b : blades) {
        for (const char* bit : {"Zero", "One"}) {
            const std::string path = std::string("Hero/Blade/") + b.object + "_" + bit;
            SCOPED_TRACE(path);
            const auto* arc = Get<SpriteRenderer>(path + "/Hitbox/Arc");
            const auto* box = Get<engine::BoxCollider>(path + "/Hitbox");
            ASSERT_TRUE(arc && box);
            // For Spin and Zero the path is Hero/Blade/Spin_Zero and the frame slash/spin_zero.
            std::string frame = std::string("slash/") + b.frame + (bit[0] == 'Z' ? "_zero" : "_one");
            EXPECT_EQ(FrameOf(arc), frame);
            // Drawn reads the sprite's pivot, so a missing sprite has to end the test here.
            ASSERT_TRUE(arc->sprite);
            EXPECT_GT(arc->sortingOrder, hero->sortingOrder);
            EXPECT_FALSE(arc->sceneObject().activeInHierarchy());  // only while its blade swings

            const Vec2 centre = box->transform().TransformPoint(box->offset);
            const Bounds hit{centre, box->size * 0.5f};
            const Bounds art = Drawn(*arc);
            EXPECT_TRUE(art.Contains(centre));
            // The share is of the hit box, not of the art, so a slash may reach well past its box
            // and still pass.
            EXPECT_GE(Covered(hit, art), 0.75f) << "the arc frame misses its hit box";
        }
    }
}

TEST_F(PlaygroundVisual, OneTargetOfEachTypeStandsOnTheFloorWearingItsBubble) {
    const std::map<Type, std::string> bubble = {{Type::Shield, "enemy/shield"},
                                                {Type::Equation, ""},
                                                {Type::ShieldAndEquation, "enemy/shield"},
                                                {Type::ZeroShield, "enemy/shield_zero"},
                                                {Type::OneShield, "enemy/shield_one"}};
    std::map<Type, int> seen;
    std::vector<float> xs;
    const engine::LayerMask ground = engine::LayerMask::GetMask({"Ground"});
    for (EnemyHealth* health : All<EnemyHealth>()) {
        engine::SceneObject& target = health->sceneObject();
        if (target.name.rfind("Target", 0) != 0) continue;  // the enemy yard past the range
        SCOPED_TRACE(target.Path());
        ++seen[health->type];
        xs.push_back(target.transform.position().x);

        auto* body = target.GetComponent<engine::BoxCollider>();
        ASSERT_NE(body, nullptr);
        const Bounds box = body->bounds();
        // The ray starts 0.05 above the collider's bottom, so a target resting exactly on the
        // floor measures 0.05; one floating 0.02 higher measures 0.07 and fails. The mask matters
        // because the start lies inside the target's own box.
        const auto below = engine::Physics::Raycast({box.center.x, box.min().y + 0.05f}, {0, -1}, 0.5f, ground);
        ASSERT_TRUE(below) << "nothing under the target";
        EXPECT_NEAR(below.distance, 0.05f, 0.01f) << "floating or sunk";

        const auto* drone = Get<SpriteRenderer>(target.Path() + "/Drone");
        ASSERT_NE(drone, nullptr);
        EXPECT_EQ(FrameOf(drone), "enemy/target_idle_0");
        EXPECT_NEAR(Drawn(*drone).min().y, box.min().y, 1.f / 16);  // its feet on the collider's bottom

        const auto* shield = Get<SpriteRenderer>(target.Path() + "/Shield");
        // at() throws for a type that has no entry, so a target of a new type fails the test until
        // the map names its bubble.
        const std::string& want = bubble.at(health->type);
        if (want.empty()) {
            EXPECT_EQ(shield, nullptr);
        } else {
            EXPECT_EQ(FrameOf(shield), want);
            // The EXPECT above does not stop the test, so a missing shield must be kept away from
            // Drawn.
            if (shield) {
                EXPECT_GT(Covered(Drawn(*drone), Drawn(*shield)), 0.9f) << "the bubble misses the drone";
            }
        }
    }
    // Indexing adds a zero for a type never met, so an absent target fails just as a second one
    // does.
    for (const auto& [type, frame] : bubble) EXPECT_EQ(seen[type], 1) << static_cast<int>(type);
    std::sort(xs.begin(), xs.end());
    // With the positions sorted, checking neighbours is enough to keep every pair at least 4
    // apart.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 4.f) << "targets crowd each other";
}

TEST_F(PlaygroundVisual, TheBoardLiesBehindEverythingAndCoversTheLevel) {
    const auto* board = Get<SpriteRenderer>("Backdrop");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(FrameOf(board), "backdrop/board");
    EXPECT_EQ(board->drawMode, engine::SpriteDrawMode::Tiled);
    EXPECT_LT(board->sortingOrder, 0);
    for (engine::Renderer* r : All<engine::Renderer>()) {
        // The board would fail the strict comparison with itself. Any other renderer that merely
        // ties with it fails too.
        if (r == board) continue;
        EXPECT_GT(r->sortingOrder, board->sortingOrder) << r->sceneObject().Path();
    }

    const auto* tiles = Get<engine::TileMap>("TileMap");
    ASSERT_NE(tiles, nullptr);
    // The origin is the map's lower corner and a cell counts as one unit: 40 by 10 cells from (0,
    // 0) give centre (20, 5) and half size (20, 5).
    const Bounds level{tiles->origin + Vec2{tiles->width * 0.5f, tiles->height * 0.5f},
                       Vec2{tiles->width * 0.5f, tiles->height * 0.5f}};
    // The board may extend past the level, but a bare strip along an edge brings the share below
    // 1; the float comparison forgives only rounding.
    EXPECT_FLOAT_EQ(Covered(level, Drawn(*board)), 1.f);
}

}  // namespace
}  // namespace gctest
