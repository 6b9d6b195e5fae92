/*
 * Plays mixer voices as OpenAL sources that draw on shared per-clip buffers. StartVoice begins a
 * voice at once when its clip has samples and otherwise queues it; SetListener, the per-frame
 * call, starts queued voices and then frees unused buffers. Begin takes a source from the free
 * list and counts itself as a user of the clip's buffer, and StopVoice returns both. Stopping each
 * voice is therefore what lets a vanished clip's buffer go.
 */
#include "backend/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Log.h"

namespace eng {

namespace {
constexpr std::size_t InitialVoices = 32;

// PCM floats to 16-bit samples; more than two channels are mixed down to one.
std::vector<std::int16_t> ToPcm16(const AudioClip& clip, bool reversed, int& channels) {
    const int inChannels = clip.Channels();
    channels = inChannels == 2 ? 2 : 1;
    const std::vector<float>& samples = clip.Samples();
    const int frames = clip.SampleCount();
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int f = 0; f < frames; ++f) {
        // Reversal works on whole frames, so left and right keep their sides: of four frames,
        // output frame 0 reads frame 3.
        const int from = reversed ? frames - 1 - f : f;
        for (int c = 0; c < channels; ++c) {
            float value = 0.0f;
            if (channels == inChannels) {
                value = samples[static_cast<std::size_t>(from * inChannels + c)];
            } else {
                for (int i = 0; i < inChannels; ++i) value += samples[static_cast<std::size_t>(from * inChannels + i)];
                value /= static_cast<float>(inChannels);
            }
            // Clamping first keeps loud samples from wrapping around in 16 bits. A value of 0.5
            // becomes 16384, and anything above 1 becomes 32767.
            out[static_cast<std::size_t>(f * channels + c)] =
                static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

Vec3 ToAl(Vec3 v) { return {v.x, v.y, -v.z}; }

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused an OpenAL context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(device, context));
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    backend->voices_.reserve(InitialVoices);
    backend->freeSources_.reserve(InitialVoices);
    return backend;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// The context has to stay current for both, and is released before it is destroyed.
OpenAlBackend::~OpenAlBackend() {
    for (const Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (unsigned source : freeSources_) alDeleteSources(1, &source);
    for (auto& [token, entry] : buffers_) {
        alDeleteBuffers(1, &entry.forward);
        if (entry.reversed) alDeleteBuffers(1, &entry.reversed);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// OpenAL takes no negative pitch, so backward playback needs a second buffer with the frames
// turned round. Zero marks a buffer not made yet; the reference lets the new name land in the
// entry, and later calls reuse it.
unsigned OpenAlBackend::Buffer(ClipBuffer& entry, bool reversed) {
    unsigned& buffer = reversed ? entry.reversed : entry.forward;
    if (buffer) return buffer;
    const AudioClip& clip = *entry.clip;
    int channels = 1;
    const std::vector<std::int16_t> pcm = ToPcm16(clip, reversed, channels);
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.Frequency());
    return buffer;
}

OpenAlBackend::Voice* OpenAlBackend::Find(std::uint32_t voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void OpenAlBackend::StartVoice(std::uint32_t voice, const AudioClip& clip, double startSeconds,
                               const AudioVoiceParams& params) {
    // An empty clip gets no voice at all; later updates and stops for its id simply find nothing.
    if (clip.SampleCount() == 0) return;
    if (!clip.SamplesReady()) {
        // The request time is kept so that StartReadyVoices can skip the part that should have
        // been heard during the wait.
        pending_.push_back({voice, const_cast<AudioClip*>(&clip), startSeconds, NowSeconds(), params});
        return;
    }
    Begin(voice, clip, startSeconds, params);
}

void OpenAlBackend::StartReadyVoices() {
    bool renderedOne = false;
    for (std::size_t i = 0; i < pending_.size();) {
        PendingVoice& p = pending_[i];
        const AudioClip* clip = p.clip.Get();
        // Asking for the samples renders them on this thread. The limit of one clip per call
        // spreads the cost of several missing clips over several frames.
        if (clip && !clip->SamplesReady() && !renderedOne && !clipsRenderedAhead_) {
            clip->Samples();
            renderedOne = true;
        }
        if (clip && !clip->SamplesReady()) {
            ++i;
            continue;
        }
        // Taken out before the erase, after which p would refer to the next element or to none.
        // The index stays put for the same reason.
        const PendingVoice ready = std::move(p);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        // The clip was destroyed while its voice waited, so the request is dropped.
        if (!clip) continue;
        // Waiting time counts at playback speed: a start at 0.5 s, a wait of 0.2 s and a rate of 2
        // begin at 0.9 s.
        double at = ready.startSeconds + (NowSeconds() - ready.requestedAt) * PlaybackRate(ready.params.pitch);
        const double length = clip->Length();
        if (at >= length) {
            if (!ready.params.loop) continue;  // it would have finished by now
            // A loop continues at the matching point of its cycle: 2.25 s into a clip of 1 s
            // becomes 0.25 s.
            at = std::fmod(at, length);
        }
        Begin(ready.id, *clip, at, ready.params);
    }
}

void OpenAlBackend::Begin(std::uint32_t voice, const AudioClip& clip, double startSeconds, const AudioVoiceParams& params) {
    auto it = buffers_.find(clip.Token());
    if (it == buffers_.end()) {
        ClipBuffer entry;
        entry.clip = const_cast<AudioClip*>(&clip);
        it = buffers_.emplace(clip.Token(), std::move(entry)).first;
    }
    ClipBuffer& entry = it->second;
    const bool reversed = params.pitch < 0.0f;
    const unsigned buffer = Buffer(entry, reversed);
    // Keeps the buffer alive while this voice exists, even if the clip is destroyed; StopVoice
    // takes the count back.
    ++entry.users;

    unsigned source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGenSources(1, &source);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params);
    const double length = clip.Length();
    // In the reversed buffer the same moment lies as far from the other end: second 1 of a 3 s
    // clip is at second 2.
    const double offset = reversed ? length - startSeconds : startSeconds;
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(std::clamp(offset, 0.0, length)));
    if (!paused_) alSourcePlay(source);
    voices_.push_back({voice, source, clip.Token()});
    ReportErrors("starting a voice");
}

void OpenAlBackend::Apply(unsigned source, const AudioVoiceParams& params) {
    // OpenAL rejects negative gains, so they become silence.
    alSourcef(source, AL_GAIN, std::max(params.gain, 0.0f));
    alSourcef(source, AL_PITCH, PlaybackRate(params.pitch));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    if (params.spatialBlend >= 0.5f) {
        const Vec3 p = ToAl(params.position);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.x, p.y, p.z);
        // The floor keeps the reference distance above zero. With a minimum distance of 2, a
        // listener 4 away hears half the gain.
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 0.01f));
        alSourcef(source, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance));
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Position zero relative to the listener, with no roll-off, leaves the sound unaffected by
        // where the listener stands or turns.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void OpenAlBackend::UpdateVoice(std::uint32_t voice, const AudioVoiceParams& params) {
    if (Voice* v = Find(voice)) Apply(v->source, params);
    // Voices still waiting take the new values too, so they start with the latest gain, pitch and
    // position instead of those from the request.
    for (PendingVoice& p : pending_)
        if (p.id == voice) p.params = params;
}

void OpenAlBackend::StopVoice(std::uint32_t voice) {
    // Removing the queued request as well keeps a stopped voice from starting once its samples
    // arrive.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [voice](const PendingVoice& p) { return p.id == voice; }),
                   pending_.end());
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].id != voice) continue;
        // Copied because the erase below destroys the element while its source and clip are still
        // needed.
        const Voice v = voices_[i];
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        alSourceStop(v.source);
        // Detaching the buffer lets SetListener delete it later, since an idle source on the free
        // list would otherwise still hold it.
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources_.push_back(v.source);
        if (auto it = buffers_.find(v.clip); it != buffers_.end()) --it->second.users;
        return;
    }
}

void OpenAlBackend::SetListener(const AudioListenerPose& pose) {
    const Vec3 p = ToAl(pose.position);
    // Without rotation the listener faces +z in the game, which becomes (0, 0, -1), OpenAL's own
    // default direction.
    const Vec3 forward = ToAl(pose.rotation * Vec3(0.0f, 0.0f, 1.0f));
    const Vec3 up = ToAl(pose.rotation * Vec3(0.0f, 1.0f, 0.0f));
    const float orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    StartReadyVoices();  // the mixer sets the listener once a frame
    // Buffers of clips that are gone, once nothing plays them any more.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Both conditions matter: a living clip may be played again, and a vanished one may still
        // be sounding through a voice.
        if (it->second.clip || it->second.users > 0) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.forward);
        if (it->second.reversed) alDeleteBuffers(1, &it->second.reversed);
        it = buffers_.erase(it);
    }
    ReportErrors("updating the listener");
}

void OpenAlBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (const Voice& v : voices_) {
        if (paused) {
            alSourcePause(v.source);
        } else {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // A voice that has played to its end stays in the list as AL_STOPPED until StopVoice;
            // playing it here would start it over.
            if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(v.source);
        }
    }
    ReportErrors(paused ? "pausing the sound" : "resuming the sound");
}

void OpenAlBackend::ReportErrors(const char* stage) {
    // Reading the error also clears it, so it is fetched even after the one report has been made.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR || errorReported_) return;
    errorReported_ = true;  // once: a broken device would flood the log every frame
    const ALchar* text = alGetString(error);
    Log::Warning(std::string("OpenAL error while ") + stage + ": " + (text ? text : "unknown") + ".");
}

}  // namespace eng
