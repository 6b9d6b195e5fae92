#pragma once

namespace eng {

enum class Waveform { Sine, Square, Saw, Triangle };

// A phase-accumulating oscillator; square and saw are band-limited (polyBLEP) so that high notes
// do not alias. Frequency may change every sample (sweeps, vibrato).
class SynthOscillator {
public:
    SynthOscillator(Waveform waveform, int sampleRate, float phase = 0.0f);
    // The next sample, in -1..1, at `frequency` Hz.
    float Next(float frequency);

private:
    Waveform waveform_;
    float sampleRate_;
    double phase_;  // 0..1
};

}  // namespace eng
