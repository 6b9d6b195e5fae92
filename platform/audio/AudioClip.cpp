/*
 * Builds clips either from samples in hand or around a shared ClipSamples that renders later. Both
 * routes pass through Create, so a clip has at least one channel and a positive rate. Samples()
 * chooses between the clip's own vector and the deferred one, so Peak() can trigger a render,
 * while Length() and PlayDuration() need only the frame count.
 */
#include "audio/AudioClip.h"

#include <cmath>

#include "audio/ClipSamples.h"
#include "core/Format.h"
#include "core/Log.h"

namespace eng {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size()) / channels),
      samples_(std::move(samples)) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    // The constructor divides by the channel count and Length() by the rate, so both are replaced
    // before either division can happen.
    if (channels < 1 || frequency < 1) {
        Log::Warning(Format("Audio clip '{0}' has {1} channels at {2} Hz; it is left empty.", name, channels, frequency));
        channels = 1;
        frequency = 44100;
        samples.clear();
    }
    // With 2 channels, 7 samples are cut to 6, which makes 3 frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::unique_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int frequency,
                                                     std::shared_ptr<ClipSamples> samples) {
    // Create repairs its own copies, so the check below still sees the caller's values.
    std::unique_ptr<AudioClip> clip = Create(std::move(name), channels, frequency, {});
    if (channels < 1 || frequency < 1 || !samples) return clip;  // refused: stays empty
    clip->frames_ = samples->Frames();
    clip->deferred_ = std::move(samples);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const { return deferred_ ? deferred_->Get() : samples_; }

bool AudioClip::SamplesReady() const { return !deferred_ || deferred_->IsReady(); }

float AudioClip::Length() const { return static_cast<float>(SampleCount()) / static_cast<float>(frequency_); }

float AudioClip::PlayDuration(float pitch) const { return Length() / PlaybackRate(pitch); }

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

float PlaybackRate(float pitch) {
    // A pitch of 0 would stall the voice for ever; it plays as if unpitched.
    const float rate = std::fabs(pitch);
    // Pitch -2 gives rate 2, so a 3 second clip lasts 1.5 seconds.
    return rate > 0.0f ? rate : 1.0f;
}

}  // namespace eng
