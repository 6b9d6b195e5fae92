/*
 * Records each voice's clip and latest parameters, and ignores updates for ids it does not hold.
 */
#include "audio/HeadlessAudioBackend.h"

namespace eng {

void HeadlessAudioBackend::StartVoice(std::uint32_t voice, const AudioClip& clip, double, const AudioVoiceParams& params) {
    voices_[voice] = {&clip, params};
    ++started_;
}

void HeadlessAudioBackend::UpdateVoice(std::uint32_t voice, const AudioVoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.params = params;
}

}  // namespace eng
