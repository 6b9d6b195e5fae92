/*
 * Animates the glow and dissolve values of an object's materials and can destroy the object
 * afterwards. Play gathers the materials once, then runs a sequence whose steps write through
 * SetOnMaterials, and Complete finishes the job. PlayAndWait wraps this for routines, and a kill
 * from Stop, OnDisable or OnDestroy releases the waiting caller too. The completed flag tells
 * OnDisable whether a sequence may still need killing.
 */
#include "props/DissolveAnimator.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "render/MeshRenderer.h"
#include "tween/TweenSystem.h"

namespace {
constexpr float MinimumDissolveDuration = 0.01f;
}

int DissolveAnimator::DissolveAmountId() {
    // The name is looked up on the first call and the id reused after that.
    static const int id = eng::Shader::PropertyToId("_DissolveAmount");
    return id;
}

int DissolveAnimator::EmissionStrengthId() {
    static const int id = eng::Shader::PropertyToId("_EmissionStrength");
    return id;
}

void DissolveAnimator::Awake() {
    if (!destroyTarget) destroyTarget = &GetGameObject();
}

void DissolveAnimator::OnEnable() {
    if (playOnEnable) Play();
}

void DissolveAnimator::OnDisable() {
    if (completed) return;
    activeSequence.Kill();
    activeSequence = {};
}

void DissolveAnimator::OnDestroy() {
    // The sequence's callbacks capture this and write to the materials, so it has to end before
    // the materials are destroyed.
    activeSequence.Kill();
    activeSequence = {};
    for (eng::Ref<eng::Material>& material : materialInstances)
        if (material) eng::Destroy(material.Get());
    materialInstances.clear();
    materialInstanceSet.clear();
}

void DissolveAnimator::CollectMaterials() {
    // Gathering happens once; renderers added or materials swapped later are not picked up.
    if (materialInstancesPrepared) return;
    if (targetRenderers.empty())
        for (eng::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<eng::MeshRenderer>(includeInactiveChildren))
            targetRenderers.emplace_back(renderer);
    materialInstances.clear();
    materialInstanceSet.clear();
    for (eng::Ref<eng::MeshRenderer>& renderer : targetRenderers) {
        if (!renderer) continue;
        for (const eng::Ref<eng::Material>& material : renderer->Materials()) {
            // The set keeps a material found on several renderers from being listed twice.
            if (!material || materialInstanceSet.count(material.Get())) continue;
            // One of the two properties is enough, which is why SetOnMaterials checks again for
            // the one it writes.
            if (!material->HasProperty(DissolveAmountId()) && !material->HasProperty(EmissionStrengthId())) continue;
            materialInstanceSet.insert(material.Get());
            materialInstances.push_back(material);
        }
    }
    materialInstancesPrepared = true;
}

void DissolveAnimator::SetOnMaterials(int propertyId, float value) {
    for (eng::Ref<eng::Material>& material : materialInstances)
        if (material && material->HasProperty(propertyId)) material->SetFloat(propertyId, value);
}

void DissolveAnimator::Play() {
    completed = false;
    CollectMaterials();
    if (materialInstances.empty()) {
        eng::Log::Warning("Dissolve animator found no renderer materials to animate.", this);
        // With nothing to animate the target goes at once, and completed stays false because
        // Complete does not run.
        if (destroyOnComplete && destroyTarget) eng::Destroy(destroyTarget.Get());
        return;
    }
    activeSequence.Kill();
    if (resetMaterialValuesOnPlay) {
        SetOnMaterials(EmissionStrengthId(), 0.0f);
        SetOnMaterials(DissolveAmountId(), 0.0f);
    }
    eng::TweenSystem& tweens = eng::Tweens();
    activeSequence = tweens.CreateSequence();
    // Append puts the dissolve after the glow: with the default times the glow rises from 0 to 4
    // in 0.25 seconds and the dissolve takes 1 second more. With a linear curve the dissolve
    // amount is 0.5 at 0.75 seconds.
    activeSequence
        .Append(tweens.Float(0.0f, targetEmissionStrength, std::max(0.0f, emissionRampDuration),
                             [this](float v) { SetOnMaterials(EmissionStrengthId(), v); })
                    .SetEase(emissionCurve))
        .Append(tweens.Float(0.0f, 1.0f, std::max(MinimumDissolveDuration, dissolveDuration),
                             [this](float v) { SetOnMaterials(DissolveAmountId(), v); })
                    .SetEase(dissolveCurve))
        .SetTarget(*this)
        .OnComplete([this] { Complete(); });
}

void DissolveAnimator::Complete() {
    // Set before the destruction, so an OnDisable that follows from it returns early.
    completed = true;
    activeSequence = {};
    // Forces the full dissolve even if the curve ends elsewhere.
    SetOnMaterials(DissolveAmountId(), 1.0f);
    if (destroyOnComplete && destroyTarget) eng::Destroy(destroyTarget.Get());
}

eng::Routine DissolveAnimator::PlayAndWait() {
    Play();
    // Covers a Play that started no sequence because it found no materials.
    if (!activeSequence.IsActive()) co_return;
    // Held by value: the animator may be destroyed by its own dissolve before this resumes.
    const eng::Sequence sequence = activeSequence;
    co_await sequence.WaitForCompletionOrKill();
}

void DissolveAnimator::Stop() {
    activeSequence.Kill();
    activeSequence = {};
}

void DissolveAnimator::ResetDissolveValues() {
    // Gathers the materials so this works before the first Play. A running sequence is not stopped
    // and would write over the zeros, so call Stop first.
    CollectMaterials();
    SetOnMaterials(EmissionStrengthId(), 0.0f);
    SetOnMaterials(DissolveAmountId(), 0.0f);
}
