/*
 * Covers Material and Shader as plain data: declared defaults, access by name or id, the render
 * queue override, copying, missing shaders and deferred destruction. Most tests build a Material
 * directly on the stack from a shader found by name. The last one uses Material::Create and the
 * engine's end-of-frame cleanup instead. Two sources of values run through the tests: what the
 * shader declares and what has been set on the material.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "render/Material.h"
#include "render/Shader.h"

using namespace eng;

namespace {
// Adds nothing of its own; the tests use the log and Step of EngineTest.
class MaterialTest : public EngineTest {};
}  // namespace

TEST_F(MaterialTest, StartsFromTheShadersDeclaredDefaults) {
    const Shader* outline = Shader::Find("Outline");
    ASSERT_NE(outline, nullptr);
    Material m(outline, "Outline 0");
    EXPECT_TRUE(m.HasProperty("_OutlineColor"));
    EXPECT_TRUE(m.HasProperty("_OutlineWidth"));
    EXPECT_TRUE(m.HasProperty("_OutlineDirection"));
    EXPECT_FALSE(m.HasProperty("_DissolveAmount"));
    EXPECT_EQ(m.GetColor("_OutlineColor"), Vec4(1.0f, 0.55f, 0.08f, 1.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.008f);
    // The default direction is all zeros, the same as an undeclared vector would read, so
    // HasProperty above is what proves the declaration.
    EXPECT_EQ(m.GetVector("_OutlineDirection"), Vec4(0.0f));

    const Shader* mask = Shader::Find("Outline Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->Properties().empty());
    EXPECT_LT(mask->RenderQueue(), outline->RenderQueue());  // the outline passes draw after the mask
}

TEST_F(MaterialTest, EveryShaderTheScenesUseExists) {
    for (const char* name : {"Standard", "Unlit", "Transparent", "Outline", "Outline Mask", "Dissolve", "Particles"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    const Shader* dissolve = Shader::Find("Dissolve");
    EXPECT_TRUE(dissolve->HasProperty(Shader::PropertyToId("_DissolveAmount")));
    EXPECT_TRUE(dissolve->HasProperty(Shader::PropertyToId("_EmissionStrength")));
    EXPECT_EQ(Shader::Find("Transparent")->Blend(), BlendMode::Alpha);
    // Only a lower bound: particles may be queued later than other transparent surfaces, but not
    // before them.
    EXPECT_GE(Shader::Find("Particles")->RenderQueue(), RenderQueues::Transparent);
}

TEST_F(MaterialTest, PropertiesAreSetAndReadByNameOrId) {
    Material m(Shader::Find("Dissolve"), "Box");
    // The id depends on the name alone: asking again gives the same one, and another name gives
    // another.
    const int dissolveId = Shader::PropertyToId("_DissolveAmount");
    EXPECT_EQ(dissolveId, Shader::PropertyToId("_DissolveAmount"));
    EXPECT_NE(dissolveId, Shader::PropertyToId("_EmissionStrength"));
    // Set by id and read by name here, the other way round below, so both routes have to reach the
    // same stored value.
    m.SetFloat(dissolveId, 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveAmount"), 0.25f);
    m.SetFloat("_EmissionStrength", 4.0f);
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToId("_EmissionStrength")), 4.0f);
    m.SetColor("_Color", {0.5f, 0.25f, 1.0f, 0.5f});
    EXPECT_EQ(m.GetColor("_Color"), Vec4(0.5f, 0.25f, 1.0f, 0.5f));
    m.SetTexture("_MainTex", TextureHandle{7});
    EXPECT_EQ(m.GetTexture("_MainTex"), TextureHandle{7});
    // A value the shader does not declare is kept but does not make the property declared.
    m.SetVector("_Custom", {1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Custom"), Vec4(1, 2, 3, 4));
    EXPECT_FALSE(m.HasProperty("_Custom"));
    // Reading a property that is neither declared nor set gives zero instead of failing.
    EXPECT_EQ(m.GetFloat("_NeverSet"), 0.0f);
}

TEST_F(MaterialTest, RenderQueueFollowsTheShaderUnlessOverridden) {
    Material m(Shader::Find("Standard"), "Wood");
    EXPECT_EQ(m.RenderQueue(), RenderQueues::Geometry);
    m.SetRenderQueue(RenderQueues::Overlay);
    EXPECT_EQ(m.RenderQueue(), RenderQueues::Overlay);
    // -1 removes the override, so the queue comes from the shader again.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.RenderQueue(), RenderQueues::Geometry);
}

TEST_F(MaterialTest, ACopyIsANewInstanceWithTheSameValues) {
    Material original(Shader::Find("Standard"), "Wood");
    original.SetColor("_Color", {1, 0, 0, 1});
    // Differs from the shader's own queue, so the check on the copy shows that the override is
    // carried over too.
    original.SetRenderQueue(2100);
    Material copy(original);
    EXPECT_EQ(copy.GetName(), "Wood (Instance)");
    EXPECT_EQ(copy.GetShader(), original.GetShader());
    EXPECT_EQ(copy.GetColor("_Color"), Vec4(1, 0, 0, 1));
    EXPECT_EQ(copy.RenderQueue(), 2100);
    // Changed after copying, to show that the two materials keep separate values.
    copy.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(original.GetColor("_Color"), Vec4(1, 0, 0, 1));
}

TEST_F(MaterialTest, MissingShadersWarnAndGiveMaterialsWithoutProperties) {
    EXPECT_EQ(Shader::Find("Toon"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shader 'Toon' was not found."));
    // A null shader is accepted: nothing is declared, colours read as zero and the queue falls
    // back to Geometry.
    Material m(nullptr, "Lost");
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), Vec4(0.0f));
    EXPECT_EQ(m.RenderQueue(), RenderQueues::Geometry);
}

TEST_F(MaterialTest, RunTimeMaterialsAreFreedByDestroyAtTheEndOfTheFrame) {
    // The Ref follows the material without keeping it alive, so it can show when the material is
    // gone.
    Ref<Material> m = Material::Create(Shader::Find("Outline"), "Crate Outline 0 (Runtime)");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetName(), "Crate Outline 0 (Runtime)");
    Destroy(m.Get());
    EXPECT_TRUE(m);  // still there until the frame ends
    Step();
    EXPECT_FALSE(m);
}
