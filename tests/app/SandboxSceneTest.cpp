/*
 * Checks the sandbox scene by booting it and stepping simulated time, then reading materials,
 * bursts and particles off objects found by name. The dissolve curve is first tested alone as a
 * plain function of phase; the scene test then uses that function to work out the amount the ball
 * should show.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "sandbox/BurstLoop.h"
#include "sandbox/DissolveLoop.h"
#include "sandbox/SandboxScene.h"

namespace {

TEST(DissolveLoop, HoldsRisesHoldsAndFalls) {
    struct Case {
        float phase, amount;
    };
    // Phase counts whole loops, so 1.325 gives the same 0.5 as 0.325.
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.325f, 0.5f}, {0.5f, 1.0f}, {0.6f, 1.0f},
                          {0.825f, 0.5f}, {1.0f, 0.0f}, {1.325f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(DissolveLoop::AmountAt(c.phase), c.amount, 1e-5f) << c.phase;
}

class SandboxScene : public EngineTest {
protected:
    SandboxScene() {
        // The scene is booted by name, so it has to be registered first.
        sandbox::RegisterScene();
        engine.Boot(sandbox::SceneName);
    }
};

TEST_F(SandboxScene, TheCharmCarriesItsMaskAndSixteenOutlinePasses) {
    const eng::GameObject* charm = engine.FindObject("Charm");
    ASSERT_TRUE(charm);
    const auto& materials = charm->GetComponent<eng::MeshRenderer>()->SharedMaterials();
    // Slot 0, the mask in slot 1, and sixteen outlines in slots 2 to 17.
    ASSERT_EQ(materials.size(), 18u);
    EXPECT_EQ(materials[1]->GetShader()->GetName(), "Outline Mask");
    EXPECT_EQ(materials[17]->GetName(), "Charm Outline 15 (Runtime)");
    // Direction k sits in slot 2 + k: k = 3 is 67.5 degrees.
    EXPECT_NEAR(materials[5]->GetVector("_OutlineDirection").y, 0.9238795f, 1e-6f);
}

TEST_F(SandboxScene, TheBallDissolvesOnItsOwnMaterialAndTheGunFiresEveryThreeSeconds) {
    const auto* ball = engine.FindObject("Dissolving Ball")->GetComponent<eng::MeshRenderer>();
    // Taken before any step, because the same call later returns the ball's own material.
    const eng::Material* shared = ball->SharedMaterial();
    const auto* loop = engine.FindObject("Muzzle")->GetComponent<BurstLoop>();
    StepSeconds(2.0f);  // a third of the dissolve loop, which began a fifth of the way in
    EXPECT_EQ(loop->BurstCount(), 1);
    const eng::Material* own = ball->SharedMaterial();
    EXPECT_NE(own, shared);
    // The phase is 0.2 + 2/6, about 0.533, which lies in the hold at full dissolve.
    EXPECT_NEAR(own->GetFloat("_DissolveAmount"), DissolveLoop::AmountAt(0.2f + 2.0f / 6.0f), 0.01f);
    EXPECT_EQ(shared->GetFloat("_DissolveAmount"), 0.0f);
    EXPECT_GT(own->GetFloat("_EmissionStrength"), 3.9f);
    // Now 3.6 seconds in, past the second burst.
    StepSeconds(1.6f);
    EXPECT_EQ(loop->BurstCount(), 2);
    EXPECT_GT(engine.FindObject("Smoke")->GetComponent<eng::ParticleSystem>()->ParticleCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

}  // namespace
