// LoadSceneOnTouch: the hero walking into the area loads a scene of the real build by index, once; other
// bodies do nothing; an index outside the build is reported, not loaded.
#include <gtest/gtest.h>

#include "engine/data/Scenes.h"
#include "game/core/LoadSceneOnTouch.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::string Room(int buildIndex) {
    return R"(
scene: Room
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    position: [0, 0.91]
  - name: Crate
    position: [-6, 0.5]
    components: [{Body: {bodyType: Dynamic}}, {BoxCollider: {size: [1, 1]}}]
  - name: Exit
    position: [6, 1.5]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [1, 3]}
      - LoadSceneOnTouch: {buildIndex: )" +
           std::to_string(buildIndex) + R"(}
)";
}

class LoadOnTouch : public gctest::EngineFixture {
protected:
    void Put(const char* name, float x) {
        Find(name)->transform.SetPosition(Vec2{x, name[0] == 'H' ? 0.91f : 0.5f});
        Frames(2);
    }
};

TEST_F(LoadOnTouch, OnlyTheHeroLoadsTheSceneAtThatBuildIndexAndOnlyOnce) {
    LoadSceneText(Room(1));
    Put("Crate", 6);
    EXPECT_TRUE(scenesLoaded().empty() || scenesLoaded().back() == "Room");
    EXPECT_FALSE(Get<LoadSceneOnTouch>("Exit")->requested());

    size_t before = scenesLoaded().size();
    Find("Hero")->transform.SetPosition(Vec2{6, 0.91f});
    FixedSteps(1);  // inside the area: the load is asked for and waits for the end of a frame
    ASSERT_TRUE(Get<LoadSceneOnTouch>("Exit")->requested());
    Find("Hero")->transform.SetPosition(Vec2{0, 0.91f});
    FixedSteps(1);
    Find("Hero")->transform.SetPosition(Vec2{6, 0.91f});
    Frames(1);  // out and back in before the load: still one load
    ASSERT_EQ(scenesLoaded().size(), before + 1);
    EXPECT_EQ(scenesLoaded().back(), Scenes::Build().scenes.at(1));
    EXPECT_EQ(rt().activeScene().buildIndex, 1);
}

TEST_F(LoadOnTouch, AnIndexOutsideTheBuildIsReportedOnceAndLoadsNothing) {
    LoadSceneText(Room(Scenes::sceneCountInBuild()));
    size_t before = scenesLoaded().size();
    Put("Hero", 6);
    Put("Hero", 0);
    Put("Hero", 6);
    Frames(2);
    EXPECT_EQ(scenesLoaded().size(), before);
    EXPECT_EQ(rt().activeScene().name, "Room");
    int reports = 0;
    for (auto& m : Errors())
        reports += m.find("LoadSceneOnTouch on Exit: no scene at build index") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
