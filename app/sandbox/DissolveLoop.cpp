/*
 * Moves a phase through a repeating loop, has AmountAt turn it into a dissolve amount, and writes
 * that amount and a matching glow to those of the renderer's materials that can dissolve.
 */
#include "sandbox/DissolveLoop.h"

#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/MeshRenderer.h"

float DissolveLoop::AmountAt(float phase) {
    // Keeps the fraction only, so 2.3 and -0.7 both count as 0.3.
    phase -= std::floor(phase);
    if (phase < 0.15f) return 0.0f;
    if (phase < 0.5f) return (phase - 0.15f) / 0.35f;
    if (phase < 0.65f) return 1.0f;
    // Falls over the last 0.35 of the loop: phase 0.825 gives 0.5.
    return 1.0f - (phase - 0.65f) / 0.35f;
}

void DissolveLoop::Update() {
    static const int amountId = eng::Shader::PropertyToId("_DissolveAmount");
    static const int strengthId = eng::Shader::PropertyToId("_EmissionStrength");
    auto* renderer = GetGameObject().GetComponent<eng::MeshRenderer>();
    if (!renderer || period <= 0.0f) return;
    time_ += eng::Time::DeltaTime();
    const float amount = AmountAt(startPhase + time_ / period);
    // The edge heats up quickly once the dissolve starts.
    const float strength = maxEmissionStrength * eng::Clamp01(amount * 6.0f);
    for (const eng::Ref<eng::Material>& m : renderer->Materials()) {
        if (!m || !m->HasProperty(amountId)) continue;
        m->SetFloat(amountId, amount);
        m->SetFloat(strengthId, strength);
    }
}
