#include "audio/SynthOscillator.h"

#include <algorithm>
#include <array>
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
// One period of a sine, read with linear interpolation: within 3e-7 of std::sin, several times
// faster (partials of bells and the music are most of the synthesizer's work).
constexpr int SineTableSize = 4096;
const std::array<float, SineTableSize + 1>& SineTable() {
    static const std::array<float, SineTableSize + 1> table = [] {
        std::array<float, SineTableSize + 1> t{};
        for (int i = 0; i <= SineTableSize; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(Tau * i / SineTableSize));
        return t;
    }();
    return table;
}

float TableSine(double phase) {
    const std::array<float, SineTableSize + 1>& table = SineTable();
    const double at = phase * SineTableSize;
    const int i = std::clamp(static_cast<int>(at), 0, SineTableSize - 1);
    const float frac = static_cast<float>(at - i);
    const float a = table[static_cast<std::size_t>(i)], b = table[static_cast<std::size_t>(i) + 1];
    return a + (b - a) * frac;
}
}  // namespace

SynthOscillator::SynthOscillator(Waveform waveform, int sampleRate, float phase)
    : waveform_(waveform), sampleRate_(static_cast<float>(sampleRate > 0 ? sampleRate : 1)), phase_(phase) {}

float SynthOscillator::Next(float frequency) {
    const double dt = std::fabs(static_cast<double>(frequency)) / sampleRate_;
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        // The phase stays double so that long notes keep their pitch.
        case Waveform::Sine: value = TableSine(t); break;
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
