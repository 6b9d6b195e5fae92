/*
 * Computes the held level first, then scales it down after the gate.
 */
#include "audio/SynthEnvelope.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float Held(const SynthEnvelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    return e.sustain;
}
}  // namespace

float SynthEnvelope::At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return Held(*this, t);
    // Release starts from the level actually reached: with attack 0.1 and gate 0.05 it falls from
    // 0.5, not from the sustain level.
    const float level = Held(*this, gate);
    if (release <= 0.0f) return 0.0f;
    return std::max(0.0f, level * (1.0f - (t - gate) / release));
}

float SynthEnvelope::Decay(float t, float timeConstant) {
    if (t < 0.0f || timeConstant <= 0.0f) return 0.0f;
    return std::exp(-t / timeConstant);
}

}  // namespace eng
