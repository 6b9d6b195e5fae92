/*
 * Plays the configured clip, or failing that the sound id, through the sound manager; both Play
 * overloads check HasManager first, because the code after them dereferences Instance() unchecked.
 */
#include "sound/SoundEffectTrigger.h"

#include "sound/SoundEffectManager.h"
#include "core/Log.h"

bool SoundEffectTrigger::HasManager() const {
    if (SoundEffectManager::Instance()) return true;
    eng::Log::Warning("Cannot play sound effect because no SoundEffectManager exists in the scene.", this);
    return false;
}

void SoundEffectTrigger::Play() {
    if (!HasManager()) return;
    if (eng::AudioClip* directClip = clip.Get()) {
        SoundEffectManager& manager = *SoundEffectManager::Instance();
        // Either flag places a direct clip at this transform. PlaySoundId looks at
        // playAtTransformPosition alone, so spatialClip has no effect on a sound id.
        if (playAtTransformPosition || spatialClip) {
            manager.PlayClipAtPosition(directClip, GetTransform().Position(), volumeScale);
        } else {
            manager.PlayClip(directClip, volumeScale);
        }
        return;
    }
    PlaySoundId(soundId);
}

void SoundEffectTrigger::Play(const std::string& overrideSoundId) {
    if (HasManager()) PlaySoundId(overrideSoundId);
}

void SoundEffectTrigger::PlaySoundId(const std::string& id) {
    SoundEffectManager& manager = *SoundEffectManager::Instance();
    if (playAtTransformPosition) {
        manager.PlayAtPosition(id, GetTransform().Position(), volumeScale);
    } else {
        manager.Play(id, volumeScale);
    }
}
