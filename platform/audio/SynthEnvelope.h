#pragma once

namespace eng {

// Attack, decay, sustain, release: the level of a note over time (linear segments), in 0..1.
struct SynthEnvelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // seconds from full level to the sustain level
    float sustain = 0.0f;   // level held while the note is held
    float release = 0.1f;   // seconds to silence after the note is let go

    // The level `t` seconds into a note held for `gate` seconds.
    float At(float t, float gate) const;

    // exp(-t / timeConstant): the natural fade of struck things (0 for negative t).
    static float Decay(float t, float timeConstant);
};

}  // namespace eng
