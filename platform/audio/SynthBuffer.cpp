/*
 * Edits a mono sample vector in place and copies it into a clip at the end. Times in seconds all
 * go through ToSamples, and each operation limits its range to the buffer.
 */
#include "audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClip.h"

namespace eng {

namespace {
// Rounds to the nearest sample, with negative times becoming 0: 0.01 seconds at 44100 gives 441.
int ToSamples(float seconds, int rate) { return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(rate)))); }
}  // namespace

SynthBuffer::SynthBuffer(float seconds, int sampleRate)
    : sampleRate_(std::max(sampleRate, 1)), samples_(static_cast<std::size_t>(ToSamples(seconds, sampleRate_)), 0.0f) {}

void SynthBuffer::Mix(const SynthBuffer& layer, float gain, float atSeconds) {
    const int start = ToSamples(atSeconds, sampleRate_);
    // A 50 sample layer placed at 80 in a buffer of 100 adds 20 samples. A start past the end
    // makes the count negative, so the loop does not run.
    const int count = std::min(layer.Size(), Size() - start);
    for (int i = 0; i < count; ++i) (*this)[start + i] += layer[i] * gain;
}

void SynthBuffer::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

float SynthBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

void SynthBuffer::Normalize(float peak) {
    const float current = Peak();
    if (current > 0.0f) Scale(peak / current);
}

void SynthBuffer::SoftClip(float drive) {
    if (drive <= 0.0f) return;
    const float full = Peak();
    if (full <= 0.0f) return;
    const float norm = std::tanh(drive);
    // The peak maps to itself, while quieter samples rise: at drive 2, half the peak comes out at
    // about 0.79 of it.
    for (float& s : samples_) s = std::tanh(drive * s / full) / norm * full;
}

void SynthBuffer::FadeIn(float seconds) {
    const int n = std::min(ToSamples(seconds, sampleRate_), Size());
    for (int i = 0; i < n; ++i) (*this)[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::FadeOut(float seconds) {
    const int n = std::min(ToSamples(seconds, sampleRate_), Size());
    // Mirrors FadeIn from the end, so the last sample becomes 0.
    for (int i = 0; i < n; ++i) (*this)[Size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::Crop(float fromSeconds, float seconds) {
    const int start = std::min(ToSamples(fromSeconds, sampleRate_), Size());
    const int count = std::min(ToSamples(seconds, sampleRate_), Size() - start);
    samples_.erase(samples_.begin(), samples_.begin() + start);
    // The count is limited to what remains, so this only trims the tail and never pads.
    samples_.resize(static_cast<std::size_t>(count));
}

std::unique_ptr<AudioClip> SynthBuffer::ToClip(std::string name) const {
    return AudioClip::Create(std::move(name), 1, sampleRate_, samples_);
}

}  // namespace eng
