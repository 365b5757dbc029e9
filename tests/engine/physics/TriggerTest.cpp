// Trigger callbacks: enter, stay and exit counts over steps, who receives them, and what callbacks may do
// (destroy, disable, spawn, re-layer) without harm.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

class TriggerTest : public gctest::PhysicsFixture {
protected:
    // A 2x2 static trigger area at the origin and a floating mover with its collider on a child object.
    void Scene(float moverX, Vec2 velocity = {}) {
        LoadSceneText(R"(
objects:
  - name: Area
    layer: IsTrigger
    components: [{BoxCollider: {size: [2, 2], isTrigger: true}}]
  - name: Mover
    position: [)" + std::to_string(moverX) +
                      R"(, 0]
    components: [{Body: {gravityScale: 0}}]
    children:
      - name: Feet
        components: [{BoxCollider: {size: [0.5, 0.5]}}]
)");
        BodyOf("Mover")->SetVelocity(velocity);
        area = Log("Area");
        mover = Log("Mover");
        feet = Log("Feet");
    }
    gctest::ContactLog *area = nullptr, *mover = nullptr, *feet = nullptr;
};

TEST_F(TriggerTest, EnterStayExitCountsOverAPass) {
    Scene(-3, {6, 0});  // crosses the 2.5 units of overlap (area plus feet) in 25 steps
    FixedSteps(60);
    for (auto* log : {area, mover, feet}) {
        EXPECT_EQ(log->triggerEnter, 1);
        EXPECT_EQ(log->triggerExit, 1);
        EXPECT_NEAR(log->triggerStay, 25, 1);
        EXPECT_EQ(log->collisionEnter, 0);  // a trigger never collides
    }
    EXPECT_EQ(area->events, (std::vector<std::string>{"TriggerEnter:Feet", "TriggerExit:Feet"}));
    EXPECT_EQ(mover->events, (std::vector<std::string>{"TriggerEnter:Area", "TriggerExit:Area"}));
    EXPECT_NEAR(Find("Mover")->transform.position().x, 3, 1e-3f);  // passed straight through
}

TEST_F(TriggerTest, StayEveryStepWhileInsideAndOnlyForStartedEnabledBehaviours) {
    Scene(0);
    FixedSteps(1);
    EXPECT_EQ(area->triggerEnter, 1);
    EXPECT_EQ(area->triggerStay, 1);  // the step that begins the overlap stays too
    area->SetEnabled(false);
    FixedSteps(4);
    EXPECT_EQ(area->triggerStay, 1);
    area->SetEnabled(true);
    FixedSteps(5);
    EXPECT_EQ(area->triggerStay, 6);
    EXPECT_EQ(feet->triggerStay, 10);
    EXPECT_EQ(area->triggerEnter, 1);
}

TEST_F(TriggerTest, DisablingOrDeactivatingSendsExitOnceAndReenablingEntersAgain) {
    struct Way {
        const char* name;
        std::function<void(bool)> set;
    };
    for (const Way& w : {Way{"collider", [this](bool on) { Get<BoxCollider>("Feet")->SetEnabled(on); }},
                         Way{"object", [this](bool on) { Find("Mover")->SetActive(on); }}}) {
        SCOPED_TRACE(w.name);
        Scene(0);
        FixedSteps(3);
        w.set(false);
        EXPECT_EQ(area->triggerExit, 0);  // not inside the call that disabled it
        Frames(1);
        EXPECT_EQ(area->triggerExit, 1);
        int stays = area->triggerStay;
        FixedSteps(3);
        EXPECT_EQ(area->triggerStay, stays);
        w.set(true);
        FixedSteps(1);
        EXPECT_EQ(area->triggerEnter, 2);
        EXPECT_EQ(area->triggerExit, 1);
    }
}

TEST_F(TriggerTest, DestroyingTheOtherInsideEnterIsSafeAndSendsExit) {
    Scene(-3, {6, 0});
    area->onTriggerEnter = [](gctest::ContactLog&, Collider& other) { Destroy(other.sceneObject().root()); };
    Frames(30);
    EXPECT_EQ(area->triggerEnter, 1);
    EXPECT_EQ(area->triggerExit, 1);
    EXPECT_EQ(area->triggerStay, 0);  // gone before the stays of its step
    EXPECT_EQ(Find("Mover"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TriggerTest, DestroyingOutsideCallbacksSendsExitBeforeTheObjectIsGone) {
    Scene(0);
    FixedSteps(2);
    std::string exitedFrom;
    area->onTriggerExit = [&](gctest::ContactLog&, Collider& other) { exitedFrom = other.sceneObject().Path(); };
    Destroy(Find("Mover"));
    Frames(1);
    EXPECT_EQ(exitedFrom, "Mover/Feet");
    EXPECT_EQ(Find("Mover"), nullptr);
}

TEST_F(TriggerTest, CallbacksMaySpawnReLayerAndDisableThemselves) {
    Scene(0);
    int spawned = 0;
    area->onTriggerEnter = [&](gctest::ContactLog& self, Collider&) {
        // A new trigger where the mover is: it begins touching from the next step.
        SceneObject* extra = rt().CreateObject("Extra");
        extra->AddComponent<BoxCollider>()->SetIsTrigger(true);
        ++spawned;
        self.sceneObject().SetLayer(Layer("Ground"));
        self.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    FixedSteps(1);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(area->triggerStay, 0);  // its collider went away inside the callback
    EXPECT_EQ(feet->triggerExit, 1);  // and the feet heard so in the same dispatch
    FixedSteps(1);
    EXPECT_EQ(feet->triggerEnter, 2);  // the spawned trigger
    EXPECT_EQ(feet->events.back(), "TriggerEnter:Extra");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TriggerTest, AThrowingCallbackIsLoggedAndTheOtherSideStillHearsIt) {
    Scene(0);
    area->onTriggerEnter = [](gctest::ContactLog&, Collider&) { throw std::runtime_error("boom"); };
    FixedSteps(1);
    EXPECT_EQ(feet->triggerEnter, 1);
    EXPECT_TRUE(Logged("Area:ContactLog: boom", LogLevel::Error));
}

TEST_F(TriggerTest, MirroredChildKeepsItsContactAndMovesItsShape) {
    LoadSceneText(R"(
objects:
  - name: Area
    position: [1, 0]
    components: [{BoxCollider: {size: [1.5, 1], isTrigger: true}}]
  - name: Hero
    components: [{Body: {gravityScale: 0}}]
    children:
      - name: Blade
        children:
          - name: Edge
            position: [0.8, 0]
            components: [{BoxCollider: {size: [1, 0.5], isTrigger: true}}]
)");
    auto* area = Log("Area");
    FixedSteps(2);
    ASSERT_EQ(area->triggerEnter, 1);
    Find("Blade")->transform.localScale = {-1, 1, 1};  // facing left
    FixedSteps(1);
    Bounds b = Get<BoxCollider>("Edge")->bounds();
    EXPECT_NEAR(b.center.x, -0.8f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1, 1e-4f);
    EXPECT_EQ(area->triggerExit, 1);  // now clear of the area on the right
    Find("Blade")->transform.localScale = {1, 1, 1};
    Find("Area")->transform.SetPosition(Vec2{1.2f, 0});  // a moved static collider follows too
    FixedSteps(1);
    EXPECT_EQ(area->triggerEnter, 2);
    EXPECT_NEAR(Get<BoxCollider>("Area")->bounds().center.x, 1.2f, 1e-5f);
}

}  // namespace
