/*
 * Keeps a listener in the mixer's list for as long as it is enabled.
 */
#include "audio/AudioListener.h"

#include "audio/AudioMixer.h"

namespace eng {

void AudioListener::OnEnable() { AudioMixer::Get().Register(this); }

void AudioListener::OnDisable() { AudioMixer::Get().Unregister(this); }

}  // namespace eng
