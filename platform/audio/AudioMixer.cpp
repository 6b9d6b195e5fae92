/*
 * Keeps one list of voices and mirrors it to the backend. Play and PlayOneShot append a voice and
 * start it at once; BeforeFrame moves the positions on and ends or wraps voices, and
 * AfterLateUpdate sends fresh parameters and the listener's pose. The mixer's own clock decides
 * when a voice is over, so no answer from the backend is needed.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/HeadlessAudioBackend.h"

namespace eng {

namespace {
constexpr double EndTolerance = 1e-9;  // frame steps summed in floating point land a hair short
}

AudioMixer::AudioMixer() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioMixer::~AudioMixer() = default;

// Live voices carry over under the same ids, resuming at their current position. Those whose
// source or clip is gone are not restarted; BeforeFrame drops them.
void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (const Voice& v : voices_) backend_->StopVoice(v.id);
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    for (const Voice& v : voices_)
        if (const AudioClip* clip = v.clip.Get(); clip && v.source) backend_->StartVoice(v.id, *clip, v.position, ParamsOf(v));
}

void AudioMixer::Play(AudioSource& source) {
    // Runs backwards because EndVoice erases from the vector, which shifts only the entries
    // already visited. One-shots of the source play on.
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (!voices_[i].oneShot && voices_[i].source == &source) EndVoice(i);
    // A missing or empty clip starts nothing, but the source's previous clip has already been
    // stopped.
    if (AudioClip* clip = source.clip.Get(); clip && clip->SampleCount() > 0) Start(source, *clip, 1.0f, false);
}

void AudioMixer::PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    if (clip.SampleCount() > 0) Start(source, clip, volumeScale, true);
}

void AudioMixer::Start(AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) {
    Voice v;
    v.id = nextVoiceId_++;
    v.source = &source;
    v.clip = &clip;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    voices_.push_back(v);
    backend_->StartVoice(v.id, clip, 0.0, ParamsOf(voices_.back()));
}

void AudioMixer::Stop(AudioSource& source) {
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source == &source) EndVoice(i);
}

void AudioMixer::EndVoice(std::size_t index) {
    backend_->StopVoice(voices_[index].id);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
}

double AudioMixer::PlaybackTime(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source == &source) return v.position;
    return 0.0;
}

void AudioMixer::Register(AudioListener* listener) {
    // A repeated registration keeps its old place, which matters because the front entry is the
    // one heard from.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioMixer::Unregister(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AudioMixer::BeforeFrame() {
    const double dt = Time::UnscaledDeltaTime();
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        AudioSource* source = v.source.Get();
        const AudioClip* clip = v.clip.Get();
        if (!source || !clip) {
            EndVoice(i);
            continue;
        }
        v.position += dt * PlaybackRate(source->pitch);
        const double length = clip->Length();
        if (v.position + EndTolerance < length) continue;
        if (!v.oneShot && source->loop) {
            // Carries the overshoot into the next pass: 2.1 seconds into a 2 second clip becomes
            // 0.1.
            v.position = std::fmod(v.position, length);
            // A position just short of the end passes through fmod unchanged and would count as
            // another finish next frame, so it goes to 0.
            if (v.position + EndTolerance >= length) v.position = 0.0;
            continue;
        }
        // The voice has to go before IsPlaying is asked, or it would find itself. The reference v
        // is invalid from here on.
        EndVoice(i);
        if (source->DestroysObjectWhenFinished() && !IsPlaying(*source)) Destroy(&source->GetGameObject());
    }
}

void AudioMixer::AfterLateUpdate() {
    for (const Voice& v : voices_)
        if (v.source) backend_->UpdateVoice(v.id, ParamsOf(v));
    AudioListenerPose pose;
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->GetTransform();
        pose = {t.Position(), t.Rotation()};
    }
    backend_->SetListener(pose);
}

// The source must be alive: Start has just been given it, and the other callers check first.
AudioVoiceParams AudioMixer::ParamsOf(const Voice& v) {
    const AudioSource& s = *v.source;
    AudioVoiceParams p;
    // Only the volume is capped at 1, so volume 0.8 with a scale of 2 gives a gain of 1.6.
    p.gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(v.volumeScale, 0.0f);
    p.pitch = s.pitch;
    p.spatialBlend = Clamp01(s.spatialBlend);
    p.position = s.GetTransform().Position();
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    p.loop = !v.oneShot && s.loop;
    return p;
}

}  // namespace eng
