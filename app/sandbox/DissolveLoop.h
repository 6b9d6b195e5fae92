#pragma once
#include "core/Component.h"

// Dissolves its renderer's materials away and back again, over and over: intact for a moment,
// burning away with a glowing edge, gone for a moment, and back. Works on the renderer's own
// material instances, so shared materials stay as they are.
class DissolveLoop final : public eng::ComponentBase<DissolveLoop> {
public:
    float period = 6.0f;             // seconds for one whole loop
    float maxEmissionStrength = 4.0f;
    float startPhase = 0.0f;  // where in the loop it begins (0..1)

    // "_DissolveAmount" at `phase` (0..1) of the loop: holds at 0, rises to 1, holds, falls back.
    static float AmountAt(float phase);

protected:
    void Update() override;

private:
    float time_ = 0.0f;
};
