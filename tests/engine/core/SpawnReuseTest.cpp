// Spawned objects destroyed and spawned again: the same objects come back, fresh as from data, with the
// whole lifecycle, unless something still refers to them or their shape changed.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <optional>

#include "engine/data/SceneLoader.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"
#include "support/TempAssetRoot.h"

using namespace engine;
using gctest::FieldProbe;
using gctest::Probe;
using gctest::ProbeLog;

namespace {
std::shared_ptr<Template> InlineTemplate(const char* name, const char* yaml) {
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = std::string(name) + ".yaml";
    t->root = YAML::Load(yaml);
    return t;
}

constexpr const char* kBurst = R"(
name: Burst
components:
  - Probe: {label: root}
  - FieldProbe: {count: 3, target: {ref: Piece1}, numbers: [1, 2]}
children:
  - {name: Piece0, position: [1, 0], components: [{Probe: {label: p0}}]}
  - {name: Piece1, position: [2, 0], components: [{Probe: {label: p1}}]}
  - {name: Piece2, position: [3, 0], components: [{Probe: {label: p2}}]}
)";
}  // namespace

class SpawnReuse : public gctest::EngineFixture {
public:
    std::shared_ptr<Template> burst = InlineTemplate("t/InlineBurst", kBurst);
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText("objects: [{name: Stage}]");
    }
    // The callbacks of a spawn and its first frame.
    std::vector<std::string> SpawnAndRun(SceneObject*& out, Vec3 at) {
        ProbeLog().clear();
        out = Spawn(burst, at, 0);
        Frames(1);
        return ProbeLog();
    }
};

TEST_F(SpawnReuse, ASpawnAfterDestroyIsTheSameObjectsFreshWithTheWholeLifecycle) {
    SceneObject* first = nullptr;
    const std::vector<std::string> fresh = SpawnAndRun(first, {1, 2, 0});
    ASSERT_NE(first, nullptr) << (Errors().empty() ? "" : Errors()[0]);
    // Play changes it every way it can be changed.
    auto* f = first->GetComponent<FieldProbe>();
    f->count = 99;
    f->numbers.assign(50, 7.f);
    f->target = first;
    first->name = "Renamed";
    first->transform.localScale = {2, 2, 1};
    first->children()[2]->SetActive(false);
    first->children()[1]->GetComponent<Probe>()->SetEnabled(false);
    Destroy(first);
    Frames(1);
    ASSERT_EQ(rt().reusableCount(), 1u);

    SceneObject* again = nullptr;
    const std::vector<std::string> reused = SpawnAndRun(again, {4, 5, 0});
    EXPECT_EQ(again, first) << "the destroyed objects come back";
    EXPECT_EQ(reused, fresh) << "the same callbacks in the same order as a spawn built from data";
    auto* g = again->GetComponent<FieldProbe>();
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->numbers, (std::vector<float>{1, 2}));
    EXPECT_EQ(g->target.get(), again->children()[1].get()) << "its own reference points into itself again";
    EXPECT_EQ(again->name, "Burst");
    EXPECT_FLOAT_EQ(again->transform.position().x, 4);
    EXPECT_FLOAT_EQ(again->transform.localScale.x, 1);
    EXPECT_TRUE(again->children()[2]->activeSelf());
    EXPECT_TRUE(again->children()[1]->GetComponent<Probe>()->enabled());
    EXPECT_EQ(rt().reusableCount(), 0u);
}

TEST_F(SpawnReuse, PiecesSetLooseAndDestroyedApartComeBackInTheirPlaces) {
    SceneObject* a = Spawn(burst, {0, 0, 0}, 0);
    Frames(1);
    SceneObject* loose = a->children()[1].get();
    loose->transform.Detach();  // flies off on its own, as blade pieces and spikes do
    Destroy(loose);
    Frames(1);
    EXPECT_EQ(rt().reusableCount(), 0u) << "not before every piece is gone";
    Destroy(a);
    Frames(1);
    ASSERT_EQ(rt().reusableCount(), 1u);
    SceneObject* b = Spawn(burst, {0, 0, 0}, 0);
    Frames(1);
    ASSERT_EQ(b->children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->children()[static_cast<size_t>(i)]->name, "Piece" + std::to_string(i));
        EXPECT_FLOAT_EQ(b->children()[static_cast<size_t>(i)]->transform.position().x, static_cast<float>(i + 1));
    }
}

TEST_F(SpawnReuse, WhatIsStillReferredToOrChangedShapeIsDeletedInstead) {
    // A Ref kept to the old one must see it gone, not come back to life.
    SceneObject* a = Spawn(burst, {0, 0, 0}, 0);
    Frames(1);
    Ref<SceneObject> kept = a->children()[0].get();
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(kept);
    EXPECT_EQ(rt().reusableCount(), 0u);

    // A component destroyed on its own changes the shape.
    SceneObject* b = Spawn(burst, {0, 0, 0}, 0);
    Frames(1);
    Destroy(b->children()[0]->GetComponent<Probe>());
    Frames(1);
    Destroy(b);
    Frames(1);
    EXPECT_EQ(rt().reusableCount(), 0u);

    // Spawning goes on as before, built from data.
    SceneObject* c = Spawn(burst, {0, 0, 0}, 0);
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(c->children()[0]->GetComponent<Probe>()->label, "p0");
}

// A scene whose components name a template builds that template's first object at its load and keeps it
// ready: the first spawn takes it (the whole lifecycle, as a new one), the next one while it lives is built.
class SpawnAhead : public gctest::EngineFixture {
protected:
    std::optional<gctest::TempAssetRoot> root;
    void SetUp() override {
        EngineFixture::SetUp();
        root.emplace();
        root->Write("templates/t/Spark.yaml", "name: Spark\ncomponents: [{Probe: {label: spark}}]\n");
    }
    void TearDown() override {
        root.reset();
        EngineFixture::TearDown();
    }
};

TEST_F(SpawnAhead, ASceneNamingATemplateKeepsItsFirstObjectReadyForTheFirstSpawn) {
    LoadSceneText("objects: [{name: Stage}]");
    EXPECT_EQ(rt().reusableCount(), 0u) << "nothing named, nothing built";
    LoadSceneText("objects: [{name: Launcher, components: [{FieldProbe: {effect: t/Spark}}]}]");
    ASSERT_EQ(rt().reusableCount(), 1u);
    auto* launcher = rt().FindByName("Launcher");
    ASSERT_NE(launcher, nullptr);
    const std::shared_ptr<Template> spark = launcher->GetComponent<FieldProbe>()->effect;
    ASSERT_NE(spark, nullptr);
    ProbeLog().clear();
    SceneObject* first = Spawn(spark, {1, 0, 0});
    ASSERT_NE(first, nullptr);
    Frames(1);
    EXPECT_EQ(rt().reusableCount(), 0u) << "the first spawn took the one kept ready";
    const std::vector<std::string> lifecycle = ProbeLog();
    ASSERT_FALSE(lifecycle.empty());
    EXPECT_EQ(lifecycle.front(), "spark:Awake");
    SceneObject* second = Spawn(spark, {2, 0, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Destroy(first);
    Frames(1);
    EXPECT_EQ(rt().reusableCount(), 1u) << "the first one waits again once destroyed";
}
