#include "audio/SynthOscillator.h"

#include <cmath>

namespace eng {

namespace {
constexpr double Tau = 6.283185307179586;

// Smooths the jump of a naive waveform at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

SynthOscillator::SynthOscillator(Waveform waveform, int sampleRate, float phase)
    : waveform_(waveform), sampleRate_(static_cast<float>(sampleRate > 0 ? sampleRate : 1)), phase_(phase) {}

float SynthOscillator::Next(float frequency) {
    const double dt = std::fabs(static_cast<double>(frequency)) / sampleRate_;
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        // The sine in single precision (the double one was most of the synthesizer's time); the
        // phase stays double so that long notes keep their pitch.
        case Waveform::Sine: value = std::sin(static_cast<float>(Tau * t)); break;
        case Waveform::Saw: value = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
        case Waveform::Square: {
            value = t < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            value -= PolyBlep(std::fmod(t + 0.5, 1.0), dt);
            break;
        }
        case Waveform::Triangle: value = 1.0 - 4.0 * std::fabs(t - 0.5); break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace eng
