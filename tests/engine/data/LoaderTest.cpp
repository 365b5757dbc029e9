// Scenes and templates from YAML: every field kind, templates with overrides, references, and the
// mistakes the loader refuses with file:line:column.
#include <gtest/gtest.h>

#include <optional>

#include "engine/data/Asset.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/StateDump.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"
#include "support/TempAssetRoot.h"

using namespace engine;
using gctest::FieldProbe;
using gctest::Probe;

// Builds scenes from inline YAML against a temporary asset root holding a few small templates,
// then checks the objects, fields and references that come out. The error table reuses the same
// templates: each row is loaded over a living scene and must throw a DataError that leaves that
// scene alone. The state dump is checked the other way round, from objects to JSON text. The last
// two tests call single codecs directly and need no runtime or asset root.
class Loader : public gctest::EngineFixture {
protected:
    // Optional so that its lifetime can sit inside the base fixture's: made after the base SetUp,
    // gone before the base TearDown.
    std::optional<gctest::TempAssetRoot> root;
    void SetUp() override {
        EngineFixture::SetUp();
        root.emplace();
        // Both references name Lid, but one field holds an object and the other a component, so
        // one name has to resolve to two kinds of target. They are written relative to the
        // template's own root.
        Write("templates/t/Box.yaml", R"(name: Box
tag: Enemy
components:
  - FieldProbe: {speed: 2, target: {ref: Lid}, probe: {ref: Lid}}
children:
  - name: Lid
    position: [0, 1]
    components: [{Probe: {label: lid}}]
)");
        // Crate is built on Box and changes one field of a child from outside. The key reads as
        // child path, colon, component, dot, field.
        Write("templates/t/Crate.yaml", "template: t/Box\nname: Crate\nset: {\"Lid:Probe.label\": crate-lid}\n");
        Write("templates/t/Broken.yaml", "name: Broken\ncomponents:\n  - Nope: {}\n");
        // Includes itself, so only a depth limit can end the loading.
        Write("templates/t/Loop.yaml", "template: t/Loop\n");
    }
    void TearDown() override {
        root.reset();
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) { root->Write(rel, text); }
};

TEST_F(Loader, ReadsEveryFieldKind) {
    LoadSceneText(R"(
objects:
  - name: Thing
    components:
      - FieldProbe:
          speed: 2.5
          count: -3
          flag: true
          text: hello
          v2: [1, 2]
          v3: [1, 2, 3]
          tint: "#ff1f64"
          flavor: Bitter
          numbers: [1, 2.5]
          target: {ref: Other/Child}
          probe: {ref: "@Child"}
          targets: [{ref: Other}, {ref: Thing}]
          window: {duration: 3}
          onHit:
            - {target: {ref: Other/Child}, component: Probe, method: Ping}
            - {target: {ref: Other/Child}, component: Probe, method: Add, arg: 5}
  - name: Other
    children: [{name: Child, components: [Probe]}]
)");
    // The scene spells the bare string Probe for a component with no fields given, and the map
    // form for one with fields.
    auto* f = Get<FieldProbe>("Thing");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->count, -3);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->text, "hello");
    EXPECT_EQ(f->v2, (Vec2{1, 2}));
    EXPECT_EQ(f->v3, (Vec3{1, 2, 3}));
    // Each pair of hex digits is one channel: ff is 255, 1f is 31, 64 is 100.
    EXPECT_EQ(f->tint, Color::RGB8(255, 31, 100));
    EXPECT_EQ(f->flavor, gctest::Flavor::Bitter);
    EXPECT_EQ(f->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(f->target.get(), Find("Other/Child"));
    // The file gives "@Child" with no parent path, yet it finds Other/Child, and the field
    // receives that object's Probe rather than the object.
    EXPECT_EQ(f->probe.get(), Get<Probe>("Other/Child"));
    ASSERT_EQ(f->targets.size(), 2u);
    // Thing refers to itself here, and to Other, which comes later in the file, so references
    // can't depend on the order of the objects.
    EXPECT_EQ(f->targets[1].get(), Find("Thing"));
    // The map gave only the duration; a nested field left out keeps its default.
    EXPECT_FLOAT_EQ(f->window.cooldown, 0);
    EXPECT_FLOAT_EQ(f->window.duration, 3);
    f->onHit.Invoke();
    // Ping adds 1 and Add brings its argument 5, so a total of 6 shows that both entries of the
    // list ran.
    EXPECT_EQ(Get<Probe>("Other/Child")->pings, 6);
}

TEST_F(Loader, TemplatesNestWithOverridesAndLocalReferences) {
    LoadSceneText(R"(
objects:
  - template: t/Crate
    position: [5, 0]
    components: [{FieldProbe: {count: 4}}]
    set: {"FieldProbe.speed": 9}
  - template: t/Box
    name: Plain
)");
    auto* crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    // This one FieldProbe gathers values from several layers: target comes from Box, count from
    // the scene's components list and speed from the scene's set, which wins over Box's 2. Listing
    // a component the template already has changes that component's fields and leaves the others
    // alone.
    auto* f = crate->GetComponent<FieldProbe>();
    EXPECT_EQ(f->count, 4);
    EXPECT_FLOAT_EQ(f->speed, 9);
    // The tag is written only in Box, two levels down, and comes through Crate unchanged.
    EXPECT_EQ(crate->tag(), "Enemy");
    EXPECT_EQ(Get<Probe>("Crate/Lid")->label, "crate-lid");
    // The template's own reference points inside its own instance.
    EXPECT_EQ(f->target.get(), Find("Crate/Lid"));
    // Two instances built from Box are in the scene, and each must point at its own Lid, not at
    // the first one found.
    EXPECT_EQ(Get<FieldProbe>("Plain")->target.get(), Find("Plain/Lid"));
    EXPECT_FLOAT_EQ(Find("Crate/Lid")->transform.position().y, 1);
}

TEST_F(Loader, SpawnBuildsATemplateIntoTheRunningScene) {
    LoadSceneText("objects: [{name: Parent, position: [10, 0]}]");
    // Assets are named without folder or extension: t/Box is the file templates/t/Box.yaml.
    auto t = Assets::Load<Template>("t/Box");
    ASSERT_TRUE(t);
    SceneObject* a = Spawn(t, {12, 3, 0}, 0, Find("Parent"));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->transform.position().x, 12);
    // Spawn takes a world position even when given a parent, so x = 12 under a parent at 10 is
    // stored as a local 2.
    EXPECT_FLOAT_EQ(a->transform.localPosition.x, 2);
    EXPECT_EQ(a->GetComponent<FieldProbe>()->target.get(), a->FindChild("Lid"));
    // No frame has run since the spawn, so the object is active and enabled as soon as Spawn
    // returns.
    EXPECT_TRUE(Get<Probe>("Parent/Box/Lid")->isActiveAndEnabled());
}

// One row of the error table: a short title, the scene text and the part of the error that must
// appear.
struct BadFile {
    // Also becomes the test's name once its other characters are replaced, so titles must stay
    // distinct after that; gtest does not accept two equal names in one suite.
    const char* what;
    const char* yaml;
    const char* message;  ///< expected in the error text, with the position
};

// Loader already brings the gtest base class, so only the parameter interface is added here;
// TestWithParam would bring in a second one.
class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoaderErrors, RefusesTheFileWithItsPositionAndKeepsTheScene) {
    // Something must be there before the bad load, or the checks at the end would have nothing to
    // lose.
    LoadSceneText("objects: [{name: Survivor}]");
    auto& bad = GetParam();
    try {
        // The second argument is the file name that the errors print in front of line and column.
        LoadSceneText(bad.yaml, "bad.yaml");
        FAIL() << "accepted: " << bad.what;
    } catch (const DataError& e) {
        // A substring is enough, so a row may leave out the position or the end of a long message.
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
    EXPECT_NE(Find("Survivor"), nullptr);
    // Exactly one root means that no half-built object from the refused file was left beside
    // Survivor.
    EXPECT_EQ(rt().roots().size(), 1u);
}

// Lines and columns count from 1: in the "unknown field" row, six spaces, the dash and
// "FieldProbe: {" put sped at column 22. The alias bomb is six lists of ten, each made of the one
// before, so a few short lines stand for 10^6 leaves, and the limit has to count nodes as if
// expanded. 1e39 is too big for a float, while 3.4e38 would just fit and is refused as well. The
// last row puts a raw escape byte in a key and expects it printed as visible text.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadFile{"syntax", "objects: [{name: A", "bad.yaml:1:"},
        BadFile{"unknown scene key", "objectz: []", "bad.yaml:1:1: unknown scene key 'objectz'"},
        BadFile{"unknown object key", "objects:\n  - nmae: A", "bad.yaml:2:5: unknown key 'nmae'"},
        BadFile{"unknown component", "objects:\n  - components: [Nope]", "bad.yaml:2:18: unknown component 'Nope'"},
        BadFile{"unknown field", "objects:\n  - components:\n      - FieldProbe: {sped: 1}",
                "bad.yaml:3:22: unknown field 'sped' on FieldProbe"},
        BadFile{"private field", "objects:\n  - components: [{FieldProbe: {_secret: 1}}]",
                "bad.yaml:2:32: field '_secret' of FieldProbe is internal state"},
        BadFile{"wrong type", "objects:\n  - components: [{FieldProbe: {speed: fast}}]",
                "bad.yaml:2:39: expected a number"},
        BadFile{"bad enum", "objects:\n  - components: [{FieldProbe: {flavor: Salty}}]",
                "unknown value 'Salty' (expected one of: Sweet, Sour, Bitter)"},
        BadFile{"bad colour", "objects:\n  - components: [{FieldProbe: {tint: \"#12\"}}]",
                "bad.yaml:2:38: expected a colour"},
        BadFile{"dangling ref", "objects:\n  - components: [{FieldProbe: {target: {ref: Ghost}}}]",
                "bad.yaml:2:40: dangling reference 'Ghost'"},
        BadFile{"ref without component", "objects:\n  - name: A\n  - components: [{FieldProbe: {probe: {ref: A}}}]",
                "bad.yaml:3:39: reference 'A' has no component"},
        BadFile{"ambiguous ref",
                "objects:\n  - name: A\n  - name: A\n  - components: [{FieldProbe: {target: {ref: A}}}]",
                "reference 'A' matches 2 objects"},
        BadFile{"missing template", "objects:\n  - template: t/Nope", "bad.yaml:2:15: missing template 't/Nope'"},
        BadFile{"broken template", "objects:\n  - template: t/Broken",
                "templates/t/Broken.yaml:3:5: unknown component 'Nope'"},
        BadFile{"self-including template", "objects:\n  - template: t/Loop", "nest too deep"},
        BadFile{"missing asset", "objects:\n  - components: [{FieldProbe: {effect: t/Gone}}]",
                "bad.yaml:2:40: missing asset 't/Gone'"},
        BadFile{"asset outside assets", "objects:\n  - components: [{FieldProbe: {effect: ../../etc/passwd}}]",
                "missing asset '../../etc/passwd'"},
        BadFile{"unknown layer", "objects:\n  - layer: Lava", "bad.yaml:2:12: unknown layer 'Lava'"},
        BadFile{"unknown tag", "objects:\n  - tag: Boss", "bad.yaml:2:10: unknown tag 'Boss'"},
        BadFile{"event list operation",
                "objects:\n  - name: A\n    components:\n      - Probe\n      - FieldProbe: {onHit: [{target: {ref: "
                "A}, component: Probe, method: Pong}]}",
                "Probe has no operation 'Pong'"},
        BadFile{"event list arg",
                "objects:\n  - name: A\n    components:\n      - Probe\n      - FieldProbe: {onHit: [{target: {ref: "
                "A}, component: Probe, method: Add}]}",
                "Add needs an argument"},
        BadFile{"bad set path", "objects:\n  - template: t/Box\n    set: {\"Nope:Probe.label\": x}",
                "bad.yaml:3:11: 'set' names a missing child 'Nope'"},
        BadFile{"recursive alias", "objects:\n  - &a {name: x, children: [*a]}",
                "bad.yaml:2:29: an alias inside the node it refers to"},
        BadFile{"alias bomb",
                "a: &a [x, x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
                "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\nf: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
                "objects: [*f]",
                "nodes with every alias expanded"},
        BadFile{"deep nesting",
                "objects: "
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                "nested deeper than 64 levels"},
        BadFile{"duplicate key", "objects:\n  - name: A\n    name: B",
                "bad.yaml:3:5: the key 'name' is given twice in one map"},
        BadFile{"second document", "objects: []\n---\nobjects: []", "bad.yaml:2:1: a second document"},
        BadFile{"not a number", "objects:\n  - position: [nan, 0]", "bad.yaml:2:16: expected a finite number"},
        BadFile{"infinite", "objects:\n  - rotation: -inf", "bad.yaml:2:15: expected a finite number"},
        BadFile{"huge position", "objects:\n  - position: [1e39, 0]", "bad.yaml:2:16: expected a finite number"},
        BadFile{"huge field", "objects:\n  - components: [{FieldProbe: {speed: 3.4e38}}]",
                "bad.yaml:2:39: expected a finite number"},
        BadFile{"control characters in a name", "objects:\n  - name: \"\\e[31mred\"",
                "bad.yaml:2:11: an object name must be UTF-8 text"},
        BadFile{"bytes that are not text", "objects:\n  - name: \"\xff\xfe\"", "an object name must be UTF-8 text"},
        BadFile{"escaped in the message", "objects:\n  - nm\x1b[2Je: A", "unknown key 'nm\\x1b[2Je'"}),
    [](const auto& info) {
        std::string n = info.param.what;
        // gtest allows only letters, digits and underscores in these names, so "unknown scene key"
        // becomes unknown_scene_key. The cast matters because isalnum is undefined for negative
        // char values.
        for (auto& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(Loader, StateDumpShowsEveryObjectAndField) {
    LoadSceneText(
        "objects: [{name: A, position: [1, 2], tag: Player, layer: Player, components: [{FieldProbe: {count: 3}}], "
        "children: [{name: B, active: false}]}]");
    std::string dump = DumpState(rt());
    // The dump goes further than the loader: _secret is shown here, though a scene file that sets
    // it is refused, and the inactive B is listed too. Fields that the scene left out, such as
    // tint, appear with their defaults.
    for (const char* s :
         {"\"path\":\"A\"", "\"path\":\"A/B\"", "\"active\":false", "\"layer\":\"Player\"", "\"tag\":\"Player\"",
          "\"count\":3", "\"_secret\":7", "\"type\":\"FieldProbe\"", "\"tint\":\"#ffffffff\""})
        EXPECT_NE(dump.find(s), std::string::npos) << s;
}

TEST(OptionalBitCodec, ReadsUnsetZeroAndOneAndRefusesAnythingElse) {
    LoadContext ctx("bits.yaml");
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    for (const Case& c : {Case{"~", std::nullopt}, Case{"unset", std::nullopt}, Case{"Zero", false}, Case{"0", false},
                          Case{"false", false}, Case{"One", true}, Case{"1", true}, Case{"true", true}}) {
        // Starting from a different value makes a Read that leaves v untouched fail: false and
        // unset both start from true, true starts from false.
        std::optional<bool> v =
            c.expected ? std::optional<bool>(!*c.expected) : std::optional<bool>(true);  // not the expected
        Codec<std::optional<bool>>::Read(YAML::Load(c.text), v, ctx);
        EXPECT_EQ(v, c.expected) << c.text;
    }
    std::optional<bool> v;
    EXPECT_THROW(Codec<std::optional<bool>>::Read(YAML::Load("2"), v, ctx), DataError);
    // A list is refused even when its only item would be accepted alone.
    EXPECT_THROW(Codec<std::optional<bool>>::Read(YAML::Load("[1]"), v, ctx), DataError);
    // Bits are written by name, not as JSON booleans; Zero and One are also spellings that Read
    // accepts.
    for (const auto& [value, json] :
         {std::pair{std::optional<bool>{}, "null"}, std::pair{std::optional<bool>{false}, "\"Zero\""},
          std::pair{std::optional<bool>{true}, "\"One\""}}) {
        // A new writer for each value, so that its text holds that value and nothing else.
        JsonWriter w;
        Codec<std::optional<bool>>::Write(w, value);
        EXPECT_EQ(w.str(), json);
    }
}

TEST(StatePointerCodec, DumpsThePointeeOrNullAndRefusesData) {
    gctest::Window w;
    w.cooldown = 0.5f;
    JsonWriter some, none;
    Codec<gctest::Window*>::Write(some, &w);
    Codec<gctest::Window*>::Write(none, nullptr);
    // The pointer is followed and its fields are written, so the dump shows the state and not an
    // address.
    EXPECT_NE(some.str().find("\"cooldown\":0.5"), std::string::npos) << some.str();
    EXPECT_EQ(none.str(), "null");
    LoadContext ctx("state.yaml");
    gctest::Window* p = &w;
    try {
        Codec<gctest::Window*>::Read(YAML::Load("{cooldown: 1}"), p, ctx);
        // Unlike FAIL, this does not return, so the pointer check after the try block still runs.
        ADD_FAILURE() << "a pointer was read from data";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "state.yaml:1:1: is run-time state, not data");
    }
    // The refusal must come before anything is written: the pointer still leads to the same
    // window.
    EXPECT_EQ(p, &w);
}
