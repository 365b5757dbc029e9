// Materials: per-renderer copies, parameters by id, the asset loader and what each built-in look draws.
#include "ArtFixture.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace gctest {
namespace {

using engine::Color;
using engine::Material;
using engine::SpriteRenderer;

// Fixture that adds an outline and a flash material to the basic art, so the tests can name them
// from scene text. Materials can also be built in code, as the fade and wire tests do.
class MaterialTest : public ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        WriteBasicArt();
        // The outline's colour comes from its texture: a blue swatch.
        WriteFile("materials/outline.yaml",
                  "shader: Outline\nfloats: {_OutlineAlpha: 1}\ntextures: {_OutlineTex: solid/blue}\n");
        WriteFile("materials/flash.yaml", "shader: Flash\n");
    }
    // Loads a scene with one red sprite at the origin and runs a frame. `fields` is pasted into
    // the component's YAML map; an empty string leaves only a trailing comma, which YAML accepts.
    // The returned renderer belongs to the loaded scene.
    SpriteRenderer* OneSprite(const std::string& fields) {
        LoadSceneText(std::string(kCamera) +
                      "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/red, " + fields + "}]}\n");
        Frames(1);
        return Get<SpriteRenderer>("S");
    }
};

TEST_F(MaterialTest, GetMaterialGivesEachRendererItsOwnCopyOnce) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: A, components: [SpriteRenderer: {sprite: solid/red, material: materials/outline}]}
  - {name: B, components: [SpriteRenderer: {sprite: solid/red, material: materials/outline}]}
)");
    auto* a = Get<SpriteRenderer>("A");
    auto* b = Get<SpriteRenderer>("B");
    // Two renderers naming the same asset hold the same material object, which is what makes the
    // copies below necessary.
    ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
    auto shared = a->sharedMaterial();
    const auto& own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    // Writing to the copy must not reach the shared material: the copy now has 0.25, while the
    // shared one and the other renderer keep the 1 from the file.
    own->SetFloat("_OutlineAlpha", 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_OutlineAlpha"), 1.f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_OutlineAlpha"), 1.f);
    EXPECT_EQ(own->shader(), "Outline");
    // The copy points at the same texture object as the original; only the parameters are
    // separate.
    EXPECT_EQ(own->GetTexture("_OutlineTex"), shared->GetTexture("_OutlineTex"));
    // Swapping the material (a flash) and back to the shared one copies again on the next request.
    a->material = shared;
    // Assigning the shared material drops the private copy, so the next request has to make a new
    // one instead of handing out the shared object.
    EXPECT_NE(a->GetMaterial(), shared);
    // A renderer without a material gets a default one of its own.
    auto* c = rt().CreateObject("C")->AddComponent<SpriteRenderer>();
    // Stops the test on an empty handle, since the next line dereferences it.
    ASSERT_TRUE(c->GetMaterial());
    EXPECT_EQ(c->GetMaterial()->kind(), engine::ShaderKind::Sprite);
}

TEST_F(MaterialTest, ParametersByIdAndByNameAgreeAndUnsetOnesGiveTheFallback) {
    Material m("Wire");
    // The id for a name stays the same on repeated calls and differs between names, so code may
    // look it up once and keep it. A value set by id is then found by name.
    int id = Material::PropertyToID("_FillingValue");
    EXPECT_EQ(id, Material::PropertyToID("_FillingValue"));
    EXPECT_NE(id, Material::PropertyToID("_Tiling"));
    m.SetFloat(id, 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_FillingValue"), 0.3f);
    // Nothing has set this parameter, so the caller's fallback comes back. For colours without a
    // given fallback that is white, as checked below.
    EXPECT_FLOAT_EQ(m.GetFloat("_Tiling", 7.f), 7.f);
    m.SetColor("_Color", Color{0, 1, 0});
    EXPECT_EQ(m.GetColor("_Color"), (Color{0, 1, 0}));
    EXPECT_EQ(m.GetColor("_Missing"), Color::White());
    EXPECT_FLOAT_EQ(m.GetFloat("_Color", -1.f), -1.f) << "a colour is not read as a float";
    EXPECT_FALSE(m.GetTexture("_OutlineTex"));
}

TEST_F(MaterialTest, LoaderRefusesMistakesWithTheirPlace) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Each error starts with file, line and column, counted from 1. In "shader: Glow" the value
    // starts at column 9, after seven characters of key and colon and one space. The last case
    // stops after the position, since the rest of the message is the parser's own wording.
    const Case cases[] = {
        {"bad", "shader: Glow\n", "materials/bad.yaml:1:9: unknown shader 'Glow'"},
        {"typo", "shader: Flash\nflaots: {}\n", "materials/typo.yaml:2:1: unknown key 'flaots'"},
        // A value of the wrong type is a conversion error thrown by the parser: it keeps its place too.
        {"word", "shader: Flash\nfloats: {_Alpha: soft}\n", "materials/word.yaml:2:18: "},
    };
    for (const auto& c : cases) {
        WriteFile(std::string("materials/") + c.name + ".yaml", c.text);
        std::string error;
        EXPECT_FALSE(engine::Assets::Load<Material>(std::string("materials/") + c.name, error)) << c.name;
        // rfind with position 0 matches only at the very start, so this is a "starts with" test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::Assets::Load<Material>("materials/none", error));
}

TEST_F(MaterialTest, FlashDrawsAWhiteSilhouette) {
    OneSprite("material: materials/flash");
    EXPECT_TRUE(Near(PixelAt(0, 0), kWhite)) << Str(PixelAt(0, 0));
    // The sprite ends at x 0.5. Black at 0.7 shows that the white keeps to the sprite's area and
    // does not fill the screen.
    EXPECT_TRUE(Near(PixelAt(0.7f, 0), kBlack));
}

TEST_F(MaterialTest, OutlineRingShowsOnlyWhileItsAlphaIsUp) {
    auto* sr = OneSprite("material: materials/outline");
    // One sprite pixel (4.5 screen pixels at this zoom) outside the right edge.
    float justOutside = 0.5f + 0.5f / 16.f;
    EXPECT_TRUE(Near(PixelAt(justOutside, 0), kBlue)) << Str(PixelAt(justOutside, 0));
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
    // The change goes to this renderer's own copy and must show without another frame being run.
    sr->GetMaterial()->SetFloat("_OutlineAlpha", 0.f);
    EXPECT_TRUE(Near(PixelAt(justOutside, 0), kBlack));
}

TEST_F(MaterialTest, FadeCoversTheScreenByItsAmount) {
    struct Case {
        float amount;
        float redLeft;
    };
    // The amount runs from -0.1, fully covered, to 1, fully clear, and is clamped beyond both. For
    // 0.45 the red left is (0.45 + 0.1) / 1.1 = 0.5.
    const Case cases[] = {{-0.1f, 0}, {1.0f, 1}, {0.45f, 0.5f}, {-1.f, 0}, {2.f, 1}};
    auto* sr = OneSprite("");
    // The cover is never given a sprite: the Fade material alone makes it fill the screen. Its
    // sorting order of 100 puts it above the red sprite.
    auto* cover = rt().CreateObject("Cover")->AddComponent<SpriteRenderer>();
    cover->sortingOrder = 100;
    cover->material = std::make_shared<Material>("Fade");
    for (auto& c : cases) {
        cover->material->SetFloat("_FadeAmount", c.amount);
        EXPECT_TRUE(Near(PixelAt(0, 0), Color{c.redLeft, 0, 0}, 0.03f)) << c.amount << " " << Str(PixelAt(0, 0));
    }
    (void)sr;
}

TEST_F(MaterialTest, WireOnASpriteDrawsUpToItsFillAndBlendsItsColour) {
    LoadSceneText(std::string(kCamera) +
                  "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/white, drawMode: Tiled, size: "
                  "[4, 1]}]}\n");
    auto* sr = Get<SpriteRenderer>("S");
    sr->material = std::make_shared<Material>("Wire");
    auto& m = *sr->material;
    m.SetFloat("_Tiling", 4);
    // The tiled sprite spans x -2 to 2, so a fill of 0.5 ends at x 0. The samples at -0.2 and 0.2
    // lie at 0.45 and 0.55 of the length, just either side of that end.
    m.SetFloat("_FillingValue", 0.5f);
    EXPECT_TRUE(Near(PixelAt(-1.5f, 0), kWhite));
    EXPECT_TRUE(Near(PixelAt(-0.2f, 0), kWhite));
    EXPECT_TRUE(Near(PixelAt(0.2f, 0), kBlack)) << "beyond the fill";
    m.SetColor("_Color", kBlue);
    m.SetFloat("_ColorBlendValue", 1);
    EXPECT_TRUE(Near(PixelAt(-1.5f, 0), kBlue)) << Str(PixelAt(-1.5f, 0));
    // Half way between the white texture and blue: red and green drop to 0.5 while blue stays at
    // 1.
    m.SetFloat("_ColorBlendValue", 0.5f);
    EXPECT_TRUE(Near(PixelAt(-1.5f, 0), Color{0.5f, 0.5f, 1}, 0.03f)) << Str(PixelAt(-1.5f, 0));
    // With a fill of 0 nothing may remain, not even a first tile. The blend goes back to 0 as
    // well, so a leftover would show white against the black.
    m.SetFloat("_FillingValue", 0.f);
    m.SetFloat("_ColorBlendValue", 0);
    EXPECT_TRUE(Near(PixelAt(-1.5f, 0), kBlack));
}

}  // namespace
}  // namespace gctest
