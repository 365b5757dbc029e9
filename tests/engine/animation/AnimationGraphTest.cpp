/*
 * Checks how animation data is read and refused. Tables of faulty YAML texts go through the
 * readers for graphs and frame sets, and the resulting error must name the file, the line and
 * column of the mistake, and the reason. The remaining tests go through the asset loader and the
 * scene loader, to show that a missing or unfit graph is reported there with its place as well.
 * All of them fail at load time, before anything is played.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationGraph.h"
#include "engine/animation/FrameAnimationData.h"
#include "engine/data/DataError.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationGraph;

// One faulty text and the error it must cause. The texts are meant to hold a single mistake, so
// that the position and message can belong to nothing else.
struct BadData {
    const char* yaml;
    // Both numbers count from 1, so "2:1" is the first character of the second line.
    const char* where;  // "line:col"
    // A part of the message is enough; the test does not compare the whole text.
    const char* message;
};

// Turns a refused load into its message. Other exception types are not caught here and fail the
// test through gtest.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    // Carries no file name or position, so a text that is wrongly accepted fails the prefix check
    // with a readable result.
    return "(no error)";
}

class GraphErrors : public ::testing::TestWithParam<BadData> {};

// Runs once per row of the table below, with "g.yaml" as the file name the error must repeat.
TEST_P(GraphErrors, AreRefusedWithTheirPosition) {
    const BadData& c = GetParam();
    std::string err = ErrorOf([&] { AnimationGraph::FromText(c.yaml, "g.yaml"); });
    // rfind with position 0 matches at the start of the text or not at all. The ": " after the
    // column matters: without it an expected "2:1" would also accept "2:19".
    EXPECT_EQ(err.rfind(std::string("g.yaml:") + c.where + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
}

// The position follows the kind of mistake. A wrong value is marked at the value, such as column
// 17 for 'colour' or column 33 for the unknown state B; something left out is marked at the map
// that lacks it, such as column 19, the opening brace of a transition without conditions. In the
// last row the YAML itself is broken by an unclosed bracket, and the parser's own message must
// come with file and position too.
INSTANTIATE_TEST_SUITE_P(
    Graph, GraphErrors,
    ::testing::Values(
        BadData{"layers: [{states: [{name: A}]}]\nextra: 1\n", "2:1", "unknown key 'extra'"},
        BadData{"parameters: {P: colour}\nlayers: [{states: [{name: A}]}]\n", "1:17", "unknown parameter type"},
        BadData{"layers: []\n", "1:9", "needs a list of layers"},
        BadData{"layers:\n  - states: [{name: A}, {name: A}]\n", "2:32", "appears twice"},
        BadData{"layers:\n  - states: [{name: A, clip: Nope}]\n", "2:30", "unknown clip 'Nope'"},
        BadData{"layers:\n  - states: [{name: A}]\n    transitions: [{from: A, to: B, exitTime: 1}]\n", "3:33",
                "no state 'B'"},
        BadData{"layers:\n  - states: [{name: A}, {name: B}]\n    transitions: [{from: A, to: B}]\n", "3:19",
                "needs conditions or an exit time"},
        BadData{"layers:\n  - states: [{name: A}]\n    transitions: [{from: Any State, to: A, exitTime: 1}]\n", "3:19",
                "Any State needs conditions"},
        BadData{"parameters: {T: trigger}\nlayers:\n  - states: [{name: A}]\n"
                "    transitions: [{from: A, to: A, conditions: [{param: T, mode: greater, value: 1}]}]\n",
                "4:66", "take the modes if and ifNot"},
        BadData{"parameters: {F: float}\nlayers:\n  - states: [{name: A}]\n"
                "    transitions: [{from: A, to: A, conditions: [{param: F, mode: equals, value: 1}]}]\n",
                "4:66", "float parameters take greater or less"},
        BadData{"layers:\n  - states: [{name: A}]\n    transitions: [{from: A, to: A, conditions: [{param: X, mode: "
                "if}]}]\n",
                "3:57", "unknown parameter 'X'"},
        BadData{"clips: {C: {length: 0}}\nlayers: [{states: [{name: A}]}]\n", "1:21", "length must be above 0"},
        BadData{"clips: {C: {length: 1, tracks: [{property: position, keys: [[2, [0, 0]]]}]}}\nlayers: [{states: "
                "[{name: A}]}]\n",
                "1:62", "key time outside the clip"},
        BadData{
            "clips: {C: {length: 1, tracks: [{property: wobble, keys: [[0, 1]]}]}}\nlayers: [{states: [{name: A}]}]\n",
            "1:44", "unknown property 'wobble'"},
        BadData{"clips: {C: {length: 1, tracks: [{property: AnimationController.graph, keys: [[0, 1]]}]}}\nlayers: "
                "[{states: [{name: A}]}]\n",
                "1:44", "is not a float field"},
        BadData{"clips: {C: {length: 1, tracks: [{property: Nothing.x, keys: [[0, 1]]}]}}\nlayers: [{states: [{name: "
                "A}]}]\n",
                "1:44", "unknown component 'Nothing'"},
        BadData{"clips: {C: {length: 1, tracks: [{property: sprite, keys: [[0, nosheet/none]]}]}}\nlayers: [{states: "
                "[{name: A}]}]\n",
                "1:63", "missing sprite 'nosheet/none'"},
        BadData{"clips: {C: {length: 1, events: [{time: 1.5, call: X}]}}\nlayers: [{states: [{name: A}]}]\n", "1:40",
                "event time outside the clip"},
        BadData{"layers: [{states: [{name: A}]}\n", "2:1", "end of sequence flow not found"}));

// A suite of its own, so that its rows go to the frame set reader and not to the graph reader.
class FrameDataErrors : public ::testing::TestWithParam<BadData> {};

TEST_P(FrameDataErrors, AreRefusedWithTheirPosition) {
    const BadData& c = GetParam();
    std::string err = ErrorOf([&] { engine::FrameAnimationData::FromText(c.yaml, "f.yaml"); });
    EXPECT_EQ(err.rfind(std::string("f.yaml:") + c.where + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
}

// Drivers may get their type from their first use: run starts as the int 1, so true in the second
// frame is refused at column 70. Rules must compare in a way that fits the type, so a float driver
// takes no plain value and a bool no greater. An unknown driver is marked at its key, since the
// name is the mistake there.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDataErrors,
    ::testing::Values(
        BadData{"drivers: {a: int}\n", "1:1", "needs 'animations'"},
        BadData{"animations: [{name: a, frames: []}]\n", "1:32", "needs a list of frames"},
        BadData{"animations: [{name: a, frames: [{duration: 0}]}]\n", "1:44", "duration must be above 0"},
        BadData{"animations: [{name: a, frames: [{drivers: {run: 1}}, {drivers: {run: true}}]}]\n", "1:70",
                "changes its type"},
        BadData{"animations: [{name: a, frames: [{}]}]\nrules: [{animation: b}]\n", "2:21", "unknown animation 'b'"},
        BadData{"drivers: {f: float}\nanimations: [{name: a, frames: [{}]}]\nrules: [{animation: a, when: {f: 1}}]\n",
                "3:34", "compare with {greater: v} or {less: v}"},
        BadData{"drivers: {b: bool}\nanimations: [{name: a, frames: [{}]}]\nrules: [{animation: a, when: {b: {greater: "
                "1}}}]\n",
                "3:35", "bool drivers compare with equals"},
        BadData{"animations: [{name: a, frames: [{}]}]\nrules: [{animation: a, when: {ghost: 1}}]\n", "2:31",
                "unknown driver 'ghost'"},
        BadData{"drivers: {i: int}\nanimations: [{name: a, progress: i, frames: [{}]}]\n", "2:34",
                "must be a float driver"}));

// Adds nothing to the engine fixture except a suite name for the tests that load through assets
// and scenes.
class AnimationAssetsTest : public gctest::EngineFixture {};

TEST_F(AnimationAssetsTest, GraphsLoadByAssetName) {
    std::string error;
    // An asset name is the path without the .yaml ending, and the loaded graph keeps it as its
    // name.
    auto g = engine::Assets::Load<AnimationGraph>("anim/sample", error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->name, "anim/sample");
    EXPECT_EQ(g->layers.size(), 2u);
    // A failed load gives an empty result and puts the reason into error; it does not throw,
    // unlike FromText above.
    EXPECT_FALSE(engine::Assets::Load<AnimationGraph>("anim/none", error));
    EXPECT_NE(error.find("no file anim/none.yaml"), std::string::npos) << error;
    // A name must not lead out of the asset folders.
    EXPECT_FALSE(engine::Assets::Load<AnimationGraph>("../outside", error));
    // A frame set is not a graph: the reader says which key it did not expect.
    EXPECT_FALSE(engine::Assets::Load<AnimationGraph>("anim/hero", error));
    EXPECT_NE(error.find("anim/hero.yaml:"), std::string::npos) << error;
}

// The scene is refused as a whole when it is loaded, instead of starting with a controller that
// has no graph.
TEST_F(AnimationAssetsTest, SceneNamingAMissingGraphIsRefused) {
    std::string err = ErrorOf([&] {
        LoadSceneText("objects:\n  - name: N\n    components:\n      - AnimationController: {graph: anim/none}\n",
                      "s.yaml");
    });
    EXPECT_EQ(err.rfind("s.yaml:4:", 0), 0u) << err;
    EXPECT_NE(err.find("missing asset 'anim/none'"), std::string::npos) << err;
}

}  // namespace
