#pragma once
#include <unordered_set>
#include <vector>

#include "core/GameObject.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

namespace eng {
class Material;
class MeshRenderer;
}

// Makes an object glow and then dissolve away through its materials' "_EmissionStrength" and
// "_DissolveAmount", on game time, and by default destroys it at the end. It drives each
// renderer's own material instances, so objects sharing a material are left alone.
class DissolveAnimator : public eng::ComponentBase<DissolveAnimator> {
public:
    // Authored settings.
    std::vector<eng::Ref<eng::MeshRenderer>> targetRenderers;  // empty: every renderer at or below
    bool includeInactiveChildren = true;
    eng::Ref<eng::GameObject> destroyTarget;  // the own object when empty
    bool playOnEnable = false;
    bool resetMaterialValuesOnPlay = true;
    bool destroyOnComplete = true;
    float targetEmissionStrength = 4.0f;  // at least 0
    float emissionRampDuration = 0.25f;   // at least 0
    eng::EaseCurve emissionCurve;
    float dissolveDuration = 1.0f;  // at least 0.01
    eng::EaseCurve dissolveCurve;

    static int DissolveAmountId();
    static int EmissionStrengthId();

    bool IsPlaying() const { return activeSequence.IsPlaying(); }
    bool IsCompleted() const { return completed; }
    const std::vector<eng::Ref<eng::Material>>& MaterialInstances() const { return materialInstances; }

    // Glow, then dissolve; returns at once.
    void Play();
    // Play, then wait until the dissolve completes or is killed (at once when nothing plays).
    eng::Routine PlayAndWait();
    // Stops where it is; the materials keep their current values.
    void Stop();
    void ResetDissolveValues();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CollectMaterials();
    void SetOnMaterials(int propertyId, float value);
    void Complete();

    std::vector<eng::Ref<eng::Material>> materialInstances;
    std::unordered_set<const eng::Material*> materialInstanceSet;
    eng::Sequence activeSequence;
    bool materialInstancesPrepared = false;
    bool completed = false;
};
