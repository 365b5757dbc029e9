// Spawned objects destroyed and spawned again: the same objects come back, fresh as from data, with the
// whole lifecycle, unless something still refers to them or their shape changed.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include "engine/data/SceneLoader.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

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
