#include "sound/GameSoundContent.h"

#include <map>

#include "sound/BackgroundMusicPlayer.h"
#include "sound/SoundEffectManager.h"
#include "core/Engine.h"

namespace {

using eng::SynthSound;
using Key = SoundEffectManager::GameEventSound;
namespace Ids = GameSoundContent;

// Clips are synthesized on first use and shared by every scene of the engine, so a scene reload
// does not make them again.
class SynthesizedClips : public eng::EngineSystem {
public:
    eng::AudioClip* Get(SynthSound sound) {
        eng::Ref<eng::AudioClip>& clip = clips_[sound];
        if (!clip) clip = eng::Engine::Current().Adopt(eng::Synthesize(sound));
        return clip.Get();
    }

private:
    std::map<SynthSound, eng::Ref<eng::AudioClip>> clips_;
};

struct SoundContent {
    const char* id;
    SynthSound clip;
    float volume;
    float minPitch;
    float maxPitch;
    float cooldown;
    bool spatial;
};

// Handling noises vary their pitch a little so repeats do not sound canned. Sounds the game flow
// waits for keep pitch 1: their length is part of the pacing.
const SoundContent Sounds[] = {
    {Ids::ShotSoundId, SynthSound::Shot, 1.0f, 0.96f, 1.04f, 0.0f, false},
    {Ids::BlankClickSoundId, SynthSound::BlankClick, 0.9f, 0.95f, 1.05f, 0.0f, false},
    {Ids::BoltPullSoundId, SynthSound::BoltPull, 0.85f, 0.97f, 1.03f, 0.0f, true},
    {Ids::ShellLoadSoundId, SynthSound::ShellLoad, 0.8f, 0.94f, 1.06f, 0.0f, true},
    {Ids::ShellDropSoundId, SynthSound::ShellDrop, 0.7f, 0.9f, 1.1f, 0.0f, true},
    {Ids::CasingTickSoundId, SynthSound::CasingTick, 0.75f, 1.0f, 1.0f, 0.0f, true},
    {Ids::AmmoBoxDropSoundId, SynthSound::AmmoBoxDrop, 0.9f, 0.97f, 1.03f, 0.0f, true},
    // The shotgun lifted and laid down: a low, soft clack.
    {Ids::ShotGunHandleSoundId, SynthSound::ShellLoad, 0.45f, 0.7f, 0.78f, 0.1f, false},
    // A shell revealed or turned by an item: the reward bell an octave up, faint.
    {Ids::ShellMagicSoundId, SynthSound::RewardChime, 0.4f, 1.95f, 2.05f, 0.0f, false},
    {Ids::SlowHeartbeatSoundId, SynthSound::HeartbeatSlow, 0.9f, 1.0f, 1.0f, 0.0f, false},
    {Ids::FastHeartbeatSoundId, SynthSound::HeartbeatFast, 0.9f, 1.0f, 1.0f, 0.0f, false},
    {Ids::KnockDoorSoundId, SynthSound::Knock, 1.0f, 1.0f, 1.0f, 0.0f, false},
    {Ids::WalkSoundId, SynthSound::Walk, 0.9f, 1.0f, 1.0f, 0.0f, false},
    {Ids::SitDownSoundId, SynthSound::SitDown, 0.9f, 1.0f, 1.0f, 0.0f, false},
    {Ids::DeathDragSoundId, SynthSound::BodyDrag, 0.85f, 1.0f, 1.0f, 0.0f, true},
    // Typing makes many requests a second. The cooldown is shorter than one character at the
    // dialogue's 35 a second, so every typed character sounds; only faster bursts are thinned.
    {Ids::DialogueCharacterSoundId, SynthSound::DialogueBlip, 0.45f, 0.9f, 1.12f, 0.025f, false},
    {Ids::HangUpSoundId, SynthSound::HangUp, 0.85f, 1.0f, 1.0f, 0.0f, false},
    {Ids::RewardCompletionSoundId, SynthSound::RewardChime, 0.8f, 1.0f, 1.0f, 0.0f, false},
    {Ids::ButtonClickSoundId, SynthSound::UiClick, 0.7f, 0.97f, 1.03f, 0.05f, false},
    // Sweeping the pointer over the table must not rattle.
    {Ids::HoverSoundId, SynthSound::UiHover, 0.5f, 0.95f, 1.05f, 0.08f, false},
};

struct BindingContent {
    Key gameEvent;
    const char* soundId;
    float volumeScale;
};

// Events the player hears; the rest (flow signals, locks, moves) stay silent.
const BindingContent Bindings[] = {
    {Key::ReloadButtonClicked, Ids::ButtonClickSoundId, 1.0f},
    {Key::ShootPlayerButtonClicked, Ids::ButtonClickSoundId, 1.0f},
    {Key::ShootEnemyButtonClicked, Ids::ButtonClickSoundId, 1.0f},
    {Key::ShotGunFiredLive, Ids::ShotSoundId, 1.0f},
    {Key::ShotGunFiredBlank, Ids::BlankClickSoundId, 1.0f},
    {Key::InspectableHovered, Ids::HoverSoundId, 0.8f},
    {Key::ShotGunFocusStarted, Ids::ShotGunHandleSoundId, 1.0f},
    {Key::ShotGunFocusEnded, Ids::ShotGunHandleSoundId, 0.8f},
    {Key::ObjectFocusStarted, Ids::ButtonClickSoundId, 0.6f},
    {Key::NotificationCameraArrived, Ids::ButtonClickSoundId, 0.5f},
    {Key::RevealCurrentShotGunShellRequested, Ids::ShellMagicSoundId, 1.0f},
    {Key::InvertCurrentShotGunShellRequested, Ids::ShellMagicSoundId, 1.0f},
};

}  // namespace

eng::AudioClip* GameSoundContent::Clip(SynthSound sound) {
    return eng::Engine::Current().GetSystem<SynthesizedClips>().Get(sound);
}

void GameSoundContent::ConfigureSoundEffects(SoundEffectManager& manager) {
    manager.sounds.clear();
    for (const SoundContent& content : Sounds) {
        SoundEffectManager::SoundEffect sound;
        sound.id = content.id;
        sound.clips = {Clip(content.clip)};
        sound.volume = content.volume;
        sound.pitchRange = {content.minPitch, content.maxPitch};
        sound.cooldown = content.cooldown;
        sound.spatial = content.spatial;
        manager.sounds.push_back(sound);
    }
    manager.gameEventBindings.clear();
    for (const BindingContent& content : Bindings) manager.gameEventBindings.push_back({content.gameEvent, content.soundId, content.volumeScale});
}

void GameSoundContent::ConfigureBackgroundMusic(BackgroundMusicPlayer& player) {
    player.musicClip = Clip(SynthSound::MusicLoop);
}
