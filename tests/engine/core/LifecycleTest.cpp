// The lifecycle rules written down in engine/core/Component.h, checked with a probe that records every call.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/Probe.h"

using gctest::Probe;
using gctest::ProbeLog;
using Log = std::vector<std::string>;

// Builds small scenes whose Probe components write each callback to one shared log, then compares
// that log with the expected order. The log outlives a single test, so SetUp empties it, and tests
// clear it again to look at one stretch of frames alone. Probes can also carry an onUpdate hook,
// through which a test disables, spawns, destroys or throws in the middle of a walk. The last part
// checks which callbacks a type is walked for, at compile time and then in a running scene.
class Lifecycle : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeLog().clear();
    }
    Probe* P(const char* path) { return Get<Probe>(path); }
    // Matches the start of an entry only, so "B" picks every entry whose label begins with B, and
    // "B:Update" narrows it to one callback.
    static Log Only(const std::string& prefix) {
        Log out;
        for (auto& s : ProbeLog())
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(Lifecycle, SceneWakesParentsFirstAndStartsBeforeTheFirstSteps) {
    LoadSceneText(R"(
objects:
  - name: A
    components: [{Probe: {label: A}}]
    children:
      - name: B
        components: [{Probe: {label: B}}]
)");
    // No frame has run yet: Awake and OnEnable happen during the load, while Start waits for the
    // first frame.
    EXPECT_EQ(ProbeLog(), (Log{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    ProbeLog().clear();
    Frames(2);
    // One fixed step falls in each of the two frames, ahead of Update. Start comes once, before
    // the first fixed step.
    EXPECT_EQ(Only("A"), (Log{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate", "A:FixedUpdate", "A:Update",
                              "A:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectSleepsUntilActivatedAndActivationCascades) {
    LoadSceneText(R"(
objects:
  - name: A
    active: false
    components: [{Probe: {label: A}}]
    children:
      - name: B
        components: [{Probe: {label: B}}]
      - name: C
        active: false
        components: [{Probe: {label: C}}]
)");
    Frames(3);
    EXPECT_TRUE(ProbeLog().empty());
    Find("A")->SetActive(true);
    EXPECT_EQ(ProbeLog(), (Log{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));  // C stays asleep
    Frames(1);
    ProbeLog().clear();
    Find("A")->SetActive(false);
    EXPECT_EQ(ProbeLog(), (Log{"A:OnDisable", "B:OnDisable"}));
    ProbeLog().clear();
    Find("A")->SetActive(true);
    Frames(1);
    // Re-enabled: OnEnable again, but Start only ever once.
    EXPECT_EQ(Only("A"), (Log{"A:OnEnable", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, DisablingInsideUpdateStopsTheBehaviourAtOnce) {
    LoadSceneText(
        "objects: [{name: A, components: [{Probe: {label: A}}]}, {name: B, components: [{Probe: {label: B}}]}]");
    P("A")->onUpdate = [this](Probe& self) {
        self.SetEnabled(false);
        P("B")->SetEnabled(false);
    };
    Frames(1);
    // A is walked before B, so B is switched off after its fixed step but before its own Update.
    // The missing B:Update shows that the walk checks again before each call.
    EXPECT_EQ(Only("B"), (Log{"B:Awake", "B:OnEnable", "B:Start", "B:FixedUpdate", "B:OnDisable"}));
    ProbeLog().clear();
    Frames(2);
    EXPECT_TRUE(ProbeLog().empty());
    P("B")->SetEnabled(true);
    EXPECT_EQ(ProbeLog(), (Log{"B:OnEnable"}));
}

TEST_F(Lifecycle, SpawnDuringAWalkWakesAtOnceButIsNotVisitedByThatWalk) {
    LoadSceneText("objects: [{name: A, components: [{Probe: {label: A}}]}]");
    bool spawned = false;
    P("A")->onUpdate = [&](Probe&) {
        if (spawned) return;
        spawned = true;
        auto* o = rt().CreateObject("New");
        o->AddComponent<Probe>()->label = "N";  // label set after Awake, as gameplay does after spawning
    };
    Frames(1);
    // Both callbacks ran inside AddComponent, while the label was still the default "probe". The
    // check below finds nothing under "N", so the newcomer missed this frame's LateUpdate as well.
    EXPECT_EQ(Only("probe"), (Log{"probe:Awake", "probe:OnEnable"}));
    EXPECT_TRUE(Only("N").empty());
    ProbeLog().clear();
    Frames(1);
    EXPECT_EQ(Only("N"), (Log{"N:Start", "N:FixedUpdate", "N:Update", "N:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyStopsCallbacksAtOnceAndDeletesAtTheEndOfTheFrame) {
    LoadSceneText(
        "objects: [{name: A, components: [{Probe: {label: A}}]}, {name: B, components: [{Probe: {label: B}}]}]");
    Frames(1);
    ProbeLog().clear();
    engine::Ref<engine::SceneObject> b = Find("B");
    bool sawRefDuringFrame = false;
    P("A")->onUpdate = [&](Probe&) {
        if (!b) return;
        engine::Destroy(b.get());
        sawRefDuringFrame = static_cast<bool>(b);
    };
    Frames(1);
    EXPECT_TRUE(sawRefDuringFrame);
    EXPECT_FALSE(b);
    // B had its fixed step before A's Update destroyed it. After that come only the two closing
    // callbacks, with no Update or LateUpdate.
    EXPECT_EQ(Only("B"), (Log{"B:FixedUpdate", "B:OnDisable", "B:OnDestroy"}));
    EXPECT_THROW(static_cast<void>(b->name), engine::MissingObject);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    LoadSceneText("objects: [{name: A, components: [{Probe: {label: A}}]}]");
    engine::Ref<engine::SceneObject> a = Find("A");
    engine::Destroy(a.get(), 0.5f);
    Seconds(0.45f);
    EXPECT_TRUE(a);
    Seconds(0.1f);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, AnExceptionIsLoggedWithThePathAndTheFrameGoesOn) {
    LoadSceneText(
        "objects: [{name: A, children: [{name: Inner, components: [{Probe: {label: A}}]}]}, {name: B, components: "
        "[{Probe: {label: B}}]}]");
    P("A/Inner")->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frames(1);
    EXPECT_TRUE(Logged("A/Inner:Probe: boom", engine::LogLevel::Error));
    // B is walked after the object that threw, so its one Update shows that the walk went on
    // within the same frame.
    EXPECT_EQ(Only("B:Update").size(), 1u);
}

TEST_F(Lifecycle, LookupsFollowTheHierarchyOrder) {
    LoadSceneText(R"(
objects:
  - name: Root
    children:
      - name: Off
        active: false
        components: [{Probe: {label: off}}]
      - name: Mid
        children: [{name: Leaf, tag: Player, components: [{Probe: {label: leaf}}]}]
)");
    auto* root = Find("Root");
    // Off comes first in the hierarchy but is inactive, so the plain search passes over it to
    // Leaf; with true it counts and wins by its place.
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "leaf");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->label, "off");
    std::vector<Probe*> all;
    root->GetComponentsInChildren<Probe>(all, true);
    ASSERT_EQ(all.size(), 2u);
    // The search upwards begins at the object itself: no ancestor of Leaf has a Probe, so the hit
    // is its own.
    EXPECT_EQ(Find("Root/Mid/Leaf")->GetComponentInParent<Probe>()->label, "leaf");
    EXPECT_EQ(rt().FindWithTag("Player"), Find("Root/Mid/Leaf"));
    EXPECT_EQ(rt().FindObjectOfType<Probe>()->label, "leaf");
    EXPECT_EQ(rt().FindObjectOfType<Probe>(true)->label, "off");
    EXPECT_EQ(rt().FindByPath("Root/Nope"), nullptr);
}

// The walks call only the callbacks a type overrides, which includes one declared on a class between it and
// Behaviour; a type that keeps the empty default is left out.
namespace {
// Writes the object's name where a Probe writes its label, so its entries can be compared with
// theirs in one list.
class StepsCounted : public engine::Behaviour {
public:
    void FixedUpdate() override { ProbeLog().push_back(sceneObject().name + ":FixedUpdate"); }
};
class InheritsItsStep : public StepsCounted {
    REFLECT_TYPE(InheritsItsStep)
};
void InheritsItsStep::Reflect(engine::TypeBuilder<InheritsItsStep>&) {}
REGISTER_COMPONENT(InheritsItsStep)
class KeepsTheDefaults : public engine::Behaviour {
    REFLECT_TYPE(KeepsTheDefaults)
};
void KeepsTheDefaults::Reflect(engine::TypeBuilder<KeepsTheDefaults>&) {}
REGISTER_COMPONENT(KeepsTheDefaults)

static_assert(engine::OverriddenCallbacks<InheritsItsStep>() == engine::kFixedUpdateCallback);
static_assert(engine::OverriddenCallbacks<KeepsTheDefaults>() == 0);
// Probe logs Awake, OnEnable and Start too, yet the mask holds only the three callbacks that are
// called again and again.
static_assert(engine::OverriddenCallbacks<Probe>() ==
              (engine::kFixedUpdateCallback | engine::kUpdateCallback | engine::kLateUpdateCallback));
}  // namespace

TEST_F(Lifecycle, AnInheritedStepIsCalledInWalkOrder) {
    LoadSceneText(R"(
objects:
  - name: A
    components: [{Probe: {label: A}}]
  - name: B
    components: [{KeepsTheDefaults: {}}, {InheritsItsStep: {}}]
  - name: C
    components: [{Probe: {label: C}}]
)");
    ProbeLog().clear();
    FixedSteps(2);
    Log steps;
    for (auto& s : ProbeLog())
        if (s.find("FixedUpdate") != std::string::npos) steps.push_back(s);
    // B's component is of another type than A's and C's and still runs between them, so the order
    // follows the scene and not the type. KeepsTheDefaults, listed first on B, adds nothing.
    EXPECT_EQ(steps, (Log{"A:FixedUpdate", "B:FixedUpdate", "C:FixedUpdate", "A:FixedUpdate", "B:FixedUpdate",
                          "C:FixedUpdate"}));
}
