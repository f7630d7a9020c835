/*
 * Checks materials as named properties on top of a shader: reads that fall back to defaults, a
 * version that grows with changes, independent copies and loading from JSON. The fixture supplies
 * what loading needs, a shader library and a lookup that knows one texture, Road. The JSON tests
 * parse text with ParseContentJson and hand the result to Material::FromJson, which reports bad
 * content as a ContentError naming file and field. The last test covers the library itself, its
 * built-in render states and its warm-up counter.
 */
#include "platform/render/Material.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/render/ShaderLibrary.h"

namespace sb {
namespace {

class RenderMaterial : public testing::Test {
protected:
    ShaderLibrary shaders;
    std::shared_ptr<Texture> road = std::make_shared<Texture>("Road", 2, 2);
    // Returns null for any name but Road; FromJson turns that null into an "unknown texture"
    // error.
    Material::TextureLookup textures = [this](const std::string& name) {
        return name == "Road" ? road : nullptr;
    };
};

TEST_F(RenderMaterial, UnsetPropertiesReadDefaultsWithoutBeingAdded) {
    Material m(shaders.Find("Custom/Shield"));
    // The 3 comes from the shader's own defaults. A name the shader does not know falls back by
    // type: 0 for a float, white for a colour, zeros for a vector.
    EXPECT_EQ(m.GetFloat("_RimPower"), 3.0f);
    EXPECT_EQ(m.GetFloat("_Unknown"), 0.0f);
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.GetColor("_Unknown"), Color::white());
    EXPECT_EQ(m.GetVector("_Unknown"), Vector4{});
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2::zero());
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2::one());
    // Reading must not insert entries, or a mere lookup would look like a property that was set
    // and would change the version.
    EXPECT_TRUE(m.colors().empty() && m.floats().empty() && m.vectors().empty() &&
                m.textures().empty());
    EXPECT_EQ(m.version(), 0u);
    // A property counts as present if the shader declares it or the material has set it, so
    // _Unknown appears after SetFloat even though the shader lacks it.
    EXPECT_TRUE(m.HasProperty("_RimPower"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Unknown"));
    m.SetFloat("_Unknown", 1);
    EXPECT_TRUE(m.HasProperty("_Unknown"));
    EXPECT_FALSE(Material().HasProperty("_Color"));
}

TEST_F(RenderMaterial, SetGetAndEveryChangeBumpsTheVersion) {
    Material m(shaders.Find("Lit/Diffuse"), "Car");
    uint64_t last = m.version();
    // Compares with the version seen at the previous call and then moves that mark, so a call
    // judges only what happened since the last one. Call it once after each step.
    auto changed = [&] {
        bool bumped = m.version() > last;
        last = m.version();
        return bumped;
    };
    m.SetColor({1, 0, 0, 1});
    EXPECT_TRUE(changed());
    m.SetFloat("_Glow", 0.5f);
    EXPECT_TRUE(changed());
    m.SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_TRUE(changed());
    m.SetMainTexture(road);
    EXPECT_TRUE(changed());
    m.SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_TRUE(changed());
    m.SetTextureScale("_Detail", {4, 4});
    EXPECT_TRUE(changed());
    m.SetRenderQueue(2500);
    EXPECT_TRUE(changed());
    // Switching the shader keeps the property values, which the checks further down read back
    // under the new shader.
    m.SetShader(shaders.Find("Unlit/Color"));
    EXPECT_TRUE(changed());
    (void)m.GetColor("_Color");
    (void)m.GetTexture("_Missing");
    // The two reads above, one of them of a missing texture, must leave the version alone.
    EXPECT_FALSE(changed());

    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(m.GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(m.GetTexture("_MainTex"), road);
    // Offsets and scales belong to one texture property each.
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2::one());
    EXPECT_EQ(m.GetTextureScale("_Detail"), Vector2(4, 4));
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vector2::zero());
    // _Detail was given a scale but no texture; the scale is kept and the texture still reads as
    // null.
    EXPECT_EQ(m.GetTexture("_Detail"), nullptr);
    EXPECT_EQ(m.shaderName(), "Unlit/Color");
}

TEST_F(RenderMaterial, RenderQueueComesFromTheShaderUnlessSet) {
    Material m(shaders.Find("Unlit/Transparent"));
    EXPECT_EQ(m.renderQueue(), Shader::kTransparentQueue);
    m.SetRenderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
    // -1 removes the override, so the queue comes from the shader again.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), Shader::kTransparentQueue);
    // Without a shader the geometry queue is the fallback.
    EXPECT_EQ(Material().renderQueue(), Shader::kGeometryQueue);
}

TEST_F(RenderMaterial, ACopyChangesIndependently) {
    Material shared(shaders.Find("Lit/Diffuse"), "Body");
    shared.SetColor({0, 0, 1, 1});
    shared.SetMainTexture(road);
    shared.SetMainTextureScale({2, 2});
    // The copy has its own property values but points to the same shader and, until it is cleared
    // below, the same texture.
    Material own = shared;
    own.SetColor({1, 0, 0, 1});
    own.SetMainTextureScale({8, 1});
    own.SetMainTexture(nullptr);
    own.SetFloat("_Extra", 1);
    EXPECT_EQ(shared.color(), Color(0, 0, 1, 1));
    EXPECT_EQ(shared.mainTextureScale(), Vector2(2, 2));
    EXPECT_EQ(shared.mainTexture(), road);
    EXPECT_FALSE(shared.HasProperty("_Extra"));
    EXPECT_EQ(own.shader(), shared.shader());

    // Code that remembers a version number must notice the assignment, so the target's version has
    // to rise above its own earlier value.
    uint64_t before = shared.version();
    shared = own;  // assigning is a change too
    EXPECT_GT(shared.version(), before);
    EXPECT_EQ(shared.color(), Color(1, 0, 0, 1));
}

TEST_F(RenderMaterial, LoadsFromJson) {
    Json j = ParseContentJson(R"({
        // comments are allowed in content
        "shader": "Lit/Diffuse", "renderQueue": 2100,
        "colors": {"_Color": "#ff000080", "_Rim": [0, 1, 0]},
        "floats": {"_Gloss": 0.25},
        "vectors": {"_Wind": [1, 0, 0, 2]},
        "textures": {"_MainTex": {"texture": "Road", "offset": [0, 0.5], "scale": [1, 8]},
                     "_Detail": "Road"}
    })",
                              "t");
    // The name comes from the path: folder and .material.json are dropped, leaving Road.
    auto m = Material::FromJson(j, "content/materials/Road.material.json", textures, &shaders);
    EXPECT_EQ(m->name(), "Road");
    EXPECT_EQ(m->shader(), shaders.Find("Lit/Diffuse"));
    EXPECT_EQ(m->renderQueue(), 2100);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->color().a, 128 / 255.0f, 1e-6f);
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(m->GetColor("_Rim"), Color(0, 1, 0, 1));
    EXPECT_EQ(m->GetFloat("_Gloss"), 0.25f);
    EXPECT_EQ(m->GetVector("_Wind"), (Vector4{1, 0, 0, 2}));
    EXPECT_EQ(m->mainTexture(), road);
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0, 0.5f));
    EXPECT_EQ(m->mainTextureScale(), Vector2(1, 8));
    // A texture can be a bare name, as here, or an object that adds offset and scale.
    EXPECT_EQ(m->GetTexture("_Detail"), road);

    // With no shader library passed, the name is kept and the shader stays null. With a library,
    // an unknown name is an error, as the next test shows.
    auto unresolved =
        Material::FromJson(ParseContentJson(R"({"shader": "Custom/Later"})", "t"), "x", textures);
    EXPECT_EQ(unresolved->shader(), nullptr);
    EXPECT_EQ(unresolved->shaderName(), "Custom/Later");
}

TEST_F(RenderMaterial, JsonErrorsNameTheField) {
    // Pairs of content and the start of the expected message, which gives the path to the field,
    // such as colors._Color. Misspelt or unsupported fields like colours and tiling are rejected
    // instead of being ignored.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "shader: missing field"},
        {R"({"shader": "Nope/Nothing"})", "shader: unknown shader 'Nope/Nothing'"},
        {R"({"shader": "Lit/Diffuse", "colors": {"_Color": [1, 0]}})",
         "colors._Color: expected a colour"},
        {R"({"shader": "Lit/Diffuse", "floats": {"_Gloss": "high"}})",
         "floats._Gloss: expected a number"},
        {R"({"shader": "Lit/Diffuse", "vectors": {"_Wind": [1, 2, 3]}})",
         "vectors._Wind: expected 4 numbers"},
        {R"({"shader": "Lit/Diffuse", "textures": {"_MainTex": "Grass"}})",
         "textures._MainTex: unknown texture 'Grass'"},
        {R"({"shader": "Lit/Diffuse", "textures": {"_MainTex": {"texture": "Grass"}}})",
         "textures._MainTex.texture: unknown texture"},
        {R"({"shader": "Lit/Diffuse", "textures": {"_MainTex": {"tiling": [1, 1]}}})",
         "textures._MainTex.tiling: unknown field"},
        {R"({"shader": "Lit/Diffuse", "colours": {}})", "colours: unknown field"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            Material::FromJson(ParseContentJson(text, "t"), "content/materials/Bad.material.json",
                               textures, &shaders);
            // Reached only when FromJson did not throw.
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& e) {
            // The expected text must follow the file's path directly; more words may come after
            // it.
            EXPECT_NE(std::string(e.what()).find(
                          std::string("content/materials/Bad.material.json: ") + expected),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(RenderShaderLibrary, FindsBuiltInsByNameAndCountsWarmUps) {
    ShaderLibrary library;
    EXPECT_EQ(library.Find("Unlit/Nothing"), nullptr);
    struct Case {
        const char* name;
        BlendMode blend;
        bool zWrite, zTest, lit;
        CullMode cull;
        int queue;
    };
    // The blended shaders test depth but do not write it, so they leave the depth buffer as the
    // opaque ones filled it. UI/Text does neither and has the highest queue, 4000, after 2000 for
    // opaque and 3000 for blended.
    const Case cases[] = {
        {"Unlit/Color", BlendMode::Opaque, true, true, false, CullMode::Back, 2000},
        {"Lit/Diffuse", BlendMode::Opaque, true, true, true, CullMode::Back, 2000},
        {"Unlit/Transparent", BlendMode::AlphaBlend, false, true, false, CullMode::Back, 3000},
        {"Particles/Additive", BlendMode::Additive, false, true, false, CullMode::Off, 3000},
        {"UI/Text", BlendMode::AlphaBlend, false, false, false, CullMode::Off, 4000},
        {"Custom/Shield", BlendMode::Additive, false, true, false, CullMode::Off, 3000},
        {"Lit/Burnable", BlendMode::Opaque, true, true, true, CullMode::Back, 2000},
        {"Lit/Burn", BlendMode::AlphaBlend, false, true, true, CullMode::Back, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = library.Find(c.name);
        // Stops here on a missing shader, because the checks below dereference it.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), c.name);
        EXPECT_EQ(s->blend(), c.blend);
        EXPECT_EQ(s->zWrite(), c.zWrite);
        EXPECT_EQ(s->zTest(), c.zTest);
        EXPECT_EQ(s->lit(), c.lit);
        EXPECT_EQ(s->cull(), c.cull);
        EXPECT_EQ(s->renderQueue(), c.queue);
    }
    EXPECT_EQ(library.warmUpCount(), 0);
    library.WarmUp();
    library.WarmUp();
    // The counter records calls, so a repeated warm-up counts again.
    EXPECT_EQ(library.warmUpCount(), 2);
}

}  // namespace
}  // namespace sb
