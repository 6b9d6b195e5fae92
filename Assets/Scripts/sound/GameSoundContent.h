#pragma once
#include "audio/AudioClip.h"
#include "audio/SynthSounds.h"

class BackgroundMusicPlayer;
class SoundEffectManager;

// The game's sound library: the catalogue of sound effects, which game events play them, and the
// music. Every clip is synthesized (no recorded assets). The table scene calls these while it is
// built, and names the ids below in the settings of the components that play them.
namespace GameSoundContent {

inline constexpr const char* ShotSoundId = "Shot";
inline constexpr const char* BlankClickSoundId = "BlankClick";
inline constexpr const char* BoltPullSoundId = "BoltPull";
inline constexpr const char* ShellLoadSoundId = "ShellLoad";
inline constexpr const char* ShellDropSoundId = "ShellDrop";
// A thrown casing striking the table; the casing chooses its own pitch.
inline constexpr const char* CasingTickSoundId = "CasingTick";
inline constexpr const char* AmmoBoxDropSoundId = "AmmoBoxDrop";
inline constexpr const char* ShotGunHandleSoundId = "ShotGunHandle";
inline constexpr const char* ShellMagicSoundId = "ShellMagic";
// The hit screen effect's defaults.
inline constexpr const char* SlowHeartbeatSoundId = "HeartBeatSlow";
inline constexpr const char* FastHeartbeatSoundId = "HeartBeatFast";
// The next level: knock, walk in, sit down.
inline constexpr const char* KnockDoorSoundId = "KnockDoor";
inline constexpr const char* WalkSoundId = "Walk";
inline constexpr const char* SitDownSoundId = "SitDown";
// The dead enemy dragged away.
inline constexpr const char* DeathDragSoundId = "BodyDrag";
// Typed dialogue, one blip per character.
inline constexpr const char* DialogueCharacterSoundId = "DialogueBlip";
// The telephone.
inline constexpr const char* HangUpSoundId = "HangUp";
inline constexpr const char* RewardCompletionSoundId = "RewardChime";
// Buttons in the scene and on screen.
inline constexpr const char* ButtonClickSoundId = "UiClick";
inline constexpr const char* HoverSoundId = "UiHover";

// The synthesized clip of a sound, made once per engine and kept by it.
eng::AudioClip* Clip(eng::SynthSound sound);

// The catalogue and the game-event bindings.
void ConfigureSoundEffects(SoundEffectManager& manager);
// The looping music track.
void ConfigureBackgroundMusic(BackgroundMusicPlayer& player);

}  // namespace GameSoundContent
