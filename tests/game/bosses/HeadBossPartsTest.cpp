// The head boss's dressing: blade blast pieces flying off their origin, the spine strung between mount and
// head, the status line, and the spawner its clips set effects off with.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/bosses/BladeBlastController.h"
#include "game/bosses/BossBodyController.h"
#include "game/bosses/BossEffectSpawner.h"
#include "game/bosses/BossHealthTextController.h"
#include "game/bosses/MHBossController.h"
#include "game/enemies/EnemyHealth.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using HeadBossParts = EngineFixture;

TEST_F(HeadBossParts, ABladePieceLeavesItsParentAtItsAngleMirroredWithIt) {
    // A distance of 2 at 30 degrees gives 2 * cos 30 = 1.732 across and 2 * sin 30 = 1 up, so from
    // the parent at (4, 2) the plain case ends at (5.732, 3).
    struct Row {
        float parentScaleX;
        bool flipX;
        float dx;  // from the parent, for a piece 2 units out at 30 degrees
    };
    // The parent's negative scale and flipX each turn the direction round, so having both cancels
    // out and the piece goes right again.
    const Row table[] = {
        {1, false, 1.7320508f}, {-1, false, -1.7320508f}, {1, true, -1.7320508f}, {-1, true, 1.7320508f}};
    for (const Row& row : table) {
        LoadSceneText(R"(
objects:
  - name: Origin
    position: [4, 2]
    scale: [)" + std::to_string(row.parentScaleX) +
                      R"(, 1]
    children:
      - name: Piece
        position: [0, 2]
        components: [{BladeBlastController: {flipX: )" +
                      (row.flipX ? "true" : "false") + R"(}}]
)");
        engine::SceneObject* piece = Find("Piece");
        auto* blade = piece->GetComponent<BladeBlastController>();
        blade->Fly(30);
        EXPECT_EQ(piece->transform.parent(), nullptr) << "it flies on its own";
        EXPECT_NEAR(piece->transform.position().x, 4 + row.dx, 1e-5f);
        EXPECT_NEAR(piece->transform.position().y, 3, 1e-5f);
        // Its own mirroring undoes the parent's: on its own it is drawn the right way round, pointing away.
        EXPECT_FLOAT_EQ(piece->transform.lossyScale().x, 1);
        // Pointing left is expressed as a rotation of 180 - 30 = 150 degrees rather than as a
        // negative scale, which is why the scale can be back at 1.
        EXPECT_NEAR(piece->transform.rotation(), row.dx > 0 ? 30 : 150, 1e-3f);
    }
}

TEST_F(HeadBossParts, ABladePieceWithoutAParentStaysWhereItIs) {
    LoadSceneText(R"(
objects:
  - name: Piece
    position: [1, 1]
    components: [{BladeBlastController: {}}]
)");
    // Fly is not called here; running the component without a parent is enough to bring the
    // warning, and the piece keeps its place.
    Frames(2);
    EXPECT_EQ(Find("Piece")->transform.position().x, 1);
    EXPECT_TRUE(Logged("no parent to fly from", engine::LogLevel::Warning));
}

TEST_F(HeadBossParts, SpineSegmentsSitEvenlyBetweenMountAndHeadBehindEverything) {
    LoadSceneText(R"(
objects:
  - name: Head
    position: [4, -8]
  - name: Spine
    components: [{BossBodyController: {bodyCount: 3, bodyPart: bosses/HeadSegment, headTransform: {ref: Head}}}]
)");
    Frames(1);
    auto& children = Find("Spine")->children();
    ASSERT_EQ(children.size(), 3u);
    // Three segments cut the line into four equal parts, so they sit at 1/4, 1/2 and 3/4 of the
    // way, here (1, -2), (2, -4) and (3, -6), with none on the mount or the head itself. Sorting
    // orders run -23, -22, -21, so a segment nearer the head is drawn over the one before it.
    for (size_t i = 0; i < 3; ++i) {
        const float f = (i + 1) / 4.f;
        EXPECT_NEAR(children[i]->transform.position().x, 4 * f, 1e-5f);
        EXPECT_NEAR(children[i]->transform.position().y, -8 * f, 1e-5f);
        EXPECT_EQ(children[i]->GetComponent<engine::SpriteRenderer>()->sortingOrder, static_cast<int>(i) - 23);
    }
    // The places are worked out again as frames run, not fixed at the start: with the head at (-4,
    // 0) the middle segment has to move to x = -2.
    Find("Head")->transform.localPosition = {-4, 0, 0};
    Frames(1);
    EXPECT_NEAR(children[1]->transform.position().x, -2, 1e-5f);
}

TEST_F(HeadBossParts, TheStatusLineShowsShieldAndHealthAndNeverANegativeShield) {
    LoadSceneText(R"(
objects:
  - name: Boss
    components: [{MHBossController: {health: 3}}]
    children:
      - name: Body
        components: [{EnemyHealth: {type: Shield, destoryOnDie: false, maxHealth: 7}}]
  - name: Status
    components:
      - BossHealthTextController: {bossShield: {ref: Boss/Body}, bossController: {ref: Boss}, text: {ref: Status/Line}}
    children:
      - {name: Line, components: [{Text: {text: before}}]}
  - name: Loose
    components: [{BossHealthTextController: {text: {ref: Loose/Line}}}]
    children:
      - {name: Line, components: [{Text: {text: before}}]}
)");
    Frames(1);
    auto* line = Get<engine::Text>("Status/Line");
    EXPECT_EQ(line->text, "SHIELD: 7 HEALTH: 3");
    // The health is set directly below zero, so what is tested is the line's own clamp: it prints
    // 0 while the stored value stays at -3. The boss's health of 3 comes from its controller and
    // is not affected.
    Get<EnemyHealth>("Boss/Body")->health = -3;  // a finishing blow of 4 on a shield of 1
    Frames(1);
    EXPECT_EQ(line->text, "SHIELD: 0 HEALTH: 3");
    EXPECT_EQ(Get<engine::Text>("Loose/Line")->text, "before") << "without its partners the line is left alone";
}

TEST_F(HeadBossParts, TheEffectSpawnerSetsOffAnEffectByNameAtItsOriginMirroredWithIt) {
    // The entry's name is just the key for Spawn; the object it creates carries the template's
    // name, so it is looked up as "Explosion". Its origin, Mouth, has x scale -1, which the effect
    // must take over along with the position.
    LoadSceneText(R"(
objects:
  - name: Boss
    components:
      - BossEffectSpawner:
          effects:
            - {name: Puff, effect: effects/Explosion, origin: {ref: Boss/Mouth}}
            - {name: Empty}
    children:
      - {name: Mouth, position: [3, 1], scale: [-1, 1]}
)");
    auto* spawner = Get<BossEffectSpawner>("Boss");
    spawner->Spawn("Puff");
    engine::SceneObject* puff = Find("Explosion");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform.position().x, 3);
    EXPECT_EQ(puff->transform.localScale.x, -1);
    // Two different misses, each with its own warning: a name that is not in the list, and a
    // listed entry without a template to create.
    spawner->Spawn("Nothing");
    spawner->Spawn("Empty");
    EXPECT_TRUE(Logged("no effect named 'Nothing'", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("effect 'Empty' has no template", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace gctest
