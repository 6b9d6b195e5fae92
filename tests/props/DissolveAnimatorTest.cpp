/*
 * Steps a DissolveAnimator through its timeline: the glow rises from 0 to 4 in the first 0.25 s,
 * then the dissolve amount goes from 0 to 1 over one second, and at 1.25 s the target is destroyed
 * unless destroyOnComplete is off. The fixture gives a box and its lid the same dissolve material,
 * plus a label slot whose shader can't dissolve. Tests add the animator themselves, so that they
 * can set its options before it plays. Values are read from the animator's material instances, not
 * from the shared material.
 */
#include <gtest/gtest.h>

#include "props/DissolveAnimator.h"
#include "EngineTest.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Shader.h"

namespace {

// Gives the waiting routine an owner on a separate object, so it isn't stopped when the box and
// its animator are destroyed.
class Host : public eng::ComponentBase<Host> {};

// The animator is used only to begin the wait, while done is written after it, so done must
// outlive the routine.
eng::Routine WaitForDissolve(DissolveAnimator* animator, bool* done) {
    co_await animator->PlayAndWait();
    *done = true;
}

class DissolveAnimatorTest : public EngineTest {
protected:
    static constexpr float Dt = 0.125f;

    DissolveAnimatorTest() {
        dissolveMaterial = eng::Material::Create(eng::Shader::Find("Dissolve"), "Crate");
        box = eng::CreateGameObject("Box");
        // Two slots, of which only the first can dissolve; with the lid that makes two instances
        // to expect, not three.
        AddRenderer(box, {dissolveMaterial, eng::Material::Create(eng::Shader::Find("Standard"), "Label")});
        AddRenderer(eng::CreateGameObject("Lid", &box->GetTransform()), {dissolveMaterial});
        host = eng::CreateGameObject("Host")->AddComponent<Host>();
    }

    static eng::MeshRenderer* AddRenderer(eng::GameObject* owner, std::vector<eng::Ref<eng::Material>> materials) {
        auto* renderer = owner->AddComponent<eng::MeshRenderer>();
        renderer->SetSharedMaterials(std::move(materials));
        return renderer;
    }

    void Frame(int frames = 1) { engine.StepFrames(frames, Dt); }
    // The slot counts within the animator's own list of instances, not within a renderer's slots.
    // The animator must be assigned and its list filled first.
    float Value(int slot, const char* property) const { return animator->MaterialInstances()[slot]->GetFloat(property); }

    eng::Material* dissolveMaterial = nullptr;
    eng::GameObject* box = nullptr;
    DissolveAnimator* animator = nullptr;
    Host* host = nullptr;
};

}  // namespace

TEST_F(DissolveAnimatorTest, GlowsThenDissolvesAndDestroysTheTargetAfterAQuarterSecondAndASecond) {
    animator = box->AddComponent<DissolveAnimator>();
    // Turns false once the box is destroyed, which the raw pointer can't show.
    const eng::Ref<eng::GameObject> alive(box);
    animator->Play();
    EXPECT_TRUE(animator->IsPlaying());
    // The renderers' own copies of the shared material, once each; the label has no dissolve.
    ASSERT_EQ(animator->MaterialInstances().size(), 2u);
    EXPECT_NE(animator->MaterialInstances()[0], animator->MaterialInstances()[1]);

    Frame();  // 0.125 s: half the ramp on the ease-in-out curve
    // The curve passes through 0.5 at its midpoint, so half of the full glow of 4 is 2.
    EXPECT_FLOAT_EQ(Value(0, "_EmissionStrength"), 2.0f);
    EXPECT_FLOAT_EQ(Value(1, "_EmissionStrength"), 2.0f);
    EXPECT_FLOAT_EQ(Value(0, "_DissolveAmount"), 0.0f);
    Frame(5);  // 0.75 s: half the dissolve, the glow held
    EXPECT_FLOAT_EQ(Value(0, "_EmissionStrength"), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, "_DissolveAmount"), 0.5f);
    Frame(3);  // 1.125 s
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_TRUE(alive);
    Frame();  // 1.25 s
    EXPECT_FALSE(alive);

    // The shared asset itself never changed.
    EXPECT_FLOAT_EQ(dissolveMaterial->GetFloat("_DissolveAmount"), 0.0f);
    EXPECT_FLOAT_EQ(dissolveMaterial->GetFloat("_EmissionStrength"), 0.0f);
}

TEST_F(DissolveAnimatorTest, PlayingAgainRestartsAndOnlyTheLastRunDestroys) {
    animator = box->AddComponent<DissolveAnimator>();
    const eng::Ref<eng::GameObject> alive(box);
    animator->Play();
    Frame(6);
    animator->Play();
    // Play writes the starting values at once; no frame has run since the restart.
    EXPECT_FLOAT_EQ(Value(0, "_DissolveAmount"), 0.0f);
    EXPECT_FLOAT_EQ(Value(0, "_EmissionStrength"), 0.0f);
    Frame(6);  // 1.5 s after the first start
    // The first run would have destroyed the box at 1.25 s, so its survival shows that the restart
    // cancelled that run.
    EXPECT_TRUE(alive);
    EXPECT_FLOAT_EQ(Value(0, "_DissolveAmount"), 0.5f);
    // Ten frames since the second start, which is its full 1.25 s.
    Frame(4);
    EXPECT_FALSE(alive);
}

TEST_F(DissolveAnimatorTest, AKeptTargetEndsFullyDissolvedAndAWaitingRoutineGoesOn) {
    animator = box->AddComponent<DissolveAnimator>();
    animator->destroyOnComplete = false;
    bool done = false;
    host->StartRoutine(WaitForDissolve(animator, &done));
    Frame(10);
    EXPECT_TRUE(animator->IsCompleted());
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Value(1, "_DissolveAmount"), 1.0f);
    EXPECT_FALSE(done);  // resumes on the frame after the end
    Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(box->ActiveSelf());
}

TEST_F(DissolveAnimatorTest, WaitingSurvivesTheDestructionOfTheAnimatorItself) {
    animator = box->AddComponent<DissolveAnimator>();
    bool done = false;
    host->StartRoutine(WaitForDissolve(animator, &done));
    // Ten frames finish the run and destroy the box along with the animator; the eleventh resumes
    // the host's routine, which must not need the animator any more.
    Frame(11);
    EXPECT_TRUE(done);
}

TEST_F(DissolveAnimatorTest, WithoutDissolvableMaterialsItWarnsAndDestroysAtOnce) {
    eng::GameObject* plain = eng::CreateGameObject("Plain");
    AddRenderer(plain, {eng::Material::Create(eng::Shader::Find("Standard"), "Wood")});
    animator = plain->AddComponent<DissolveAnimator>();
    const eng::Ref<eng::GameObject> alive(plain);
    bool done = false;
    host->StartRoutine(WaitForDissolve(animator, &done));
    // With nothing to animate the wait is over inside StartRoutine, while the object itself goes
    // only with the next frame.
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Dissolve animator found no renderer materials to animate."));
    Frame();
    EXPECT_FALSE(alive);
}

TEST_F(DissolveAnimatorTest, ChosenRenderersAloneDissolveAndInactiveChildrenCanBeLeftOut) {
    eng::GameObject* hidden = eng::CreateGameObject("Hidden", &box->GetTransform());
    AddRenderer(hidden, {dissolveMaterial});
    hidden->SetActive(false);
    animator = box->AddComponent<DissolveAnimator>();
    animator->includeInactiveChildren = false;
    // Collects the material instances without starting a run, so the choice of renderers can be
    // checked alone. The option above has to be set before this.
    animator->ResetDissolveValues();
    // The box and the lid; the hidden child would have made it three.
    EXPECT_EQ(animator->MaterialInstances().size(), 2u);

    eng::GameObject* other = eng::CreateGameObject("Other");
    auto* chosen = AddRenderer(other, {dissolveMaterial});
    auto* picky = other->AddComponent<DissolveAnimator>();
    picky->targetRenderers = {chosen};
    picky->ResetDissolveValues();
    ASSERT_EQ(picky->MaterialInstances().size(), 1u);
    // The animator works on the very instance the renderer now holds in its slot, so the values it
    // writes are the ones drawn.
    EXPECT_EQ(picky->MaterialInstances()[0].Get(), chosen->SharedMaterial());
}

TEST_F(DissolveAnimatorTest, StopKeepsTheValuesAndDeactivationKillsAnUnfinishedRun) {
    animator = box->AddComponent<DissolveAnimator>();
    animator->Play();
    Frame(6);
    animator->Stop();
    EXPECT_FALSE(animator->IsPlaying());
    // Fourteen frames since Play, past the 1.25 s at which an unstopped run would have destroyed
    // the box.
    Frame(8);
    EXPECT_FLOAT_EQ(Value(0, "_DissolveAmount"), 0.5f);
    EXPECT_TRUE(box->ActiveSelf());

    animator->Play();
    Frame(2);
    box->SetActive(false);
    // Reactivating doesn't pick the run up again, since playOnEnable was not set.
    box->SetActive(true);
    EXPECT_FALSE(animator->IsPlaying());
    // 1.5 s, longer than a whole run, so a surviving one would have reached its destroy step.
    Frame(12);
    EXPECT_FALSE(box->IsDestroyPending());
}

TEST_F(DissolveAnimatorTest, PlayOnEnableStartsWithEveryActivation) {
    // The box is inactive while the animator is added, so playOnEnable is already set when the
    // first activation comes.
    box->SetActive(false);
    animator = box->AddComponent<DissolveAnimator>();
    animator->playOnEnable = true;
    animator->destroyOnComplete = false;
    box->SetActive(true);
    EXPECT_TRUE(animator->IsPlaying());
}
