#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bus/GameEvents.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"

// The game's one sound-effect player: a catalogue of named sounds played on a pool of reusable
// audio sources, and a table that turns game events into sounds. Reached through Instance();
// other components may also publish SoundEffectRequestedEvent.
class SoundEffectManager : public eng::ComponentBase<SoundEffectManager> {
public:
    // Keys of the binding table. The values are fixed; NotificationCameraArrived joined late as 34.
    enum class GameEventSound : std::int32_t {
        GameFlowStarted = 0,
        PlayerInputLocked = 1,
        PlayerInputUnlocked = 2,
        AmmoBoxSpawned = 3,
        BulletsSpawnRequested = 4,
        BulletsSpawned = 5,
        NotificationCameraArrived = 34,
        ReloadButtonClicked = 6,
        ReloadStarted = 7,
        ReloadCompleted = 8,
        ShootPlayerButtonClicked = 9,
        ShootEnemyButtonClicked = 10,
        ShootPlayerStarted = 11,
        ShootEnemyStarted = 12,
        ShotGunFiredLive = 13,
        ShotGunFiredBlank = 14,
        ShotGunShellEjectRequested = 15,
        ShotGunShellLoadStarted = 16,
        ShotGunShellLoadCompleted = 17,
        ShotGunBoltPulled = 18,
        ShotGunBoltPulledWithShellEject = 19,
        ShotGunBoltPulledWithoutShellEject = 20,
        ShotGunMoveStarted = 21,
        ShotGunMoveCompleted = 22,
        ShotGunReloadMoveStarted = 23,
        ShotGunReloadReturnMoveStarted = 24,
        ShotGunShootAimMoveStarted = 25,
        ShotGunEjectMoveStarted = 26,
        ShotGunEjectReturnMoveStarted = 27,
        ShootPlayerCompleted = 28,
        ShootEnemyCompleted = 29,
        InspectableHovered = 30,
        InspectableHoverCleared = 31,
        ShotGunFocusStarted = 32,
        ShotGunFocusEnded = 33,
        RevealCurrentShotGunShellRequested = 35,
        InvertCurrentShotGunShellRequested = 36,
        ObjectFocusStarted = 37,
        ObjectFocusEnded = 38,
    };

    struct SoundEffect {
        std::string id;
        std::vector<eng::Ref<eng::AudioClip>> clips;  // one is picked at random per play
        float volume = 1.0f;
        eng::Vec2 pitchRange{1.0f, 1.0f};  // (min, max)
        float cooldown = 0.0f;             // seconds of real time between plays; 0: none
        bool spatial = false;
        double lastPlayedTime = -std::numeric_limits<double>::infinity();  // real time
    };

    struct GameEventSoundBinding {
        GameEventSound gameEvent = GameEventSound::GameFlowStarted;
        std::string soundId;
        float volumeScale = 1.0f;
    };

    // Authored settings. The lookups are built from `sounds` and `gameEventBindings` on creation;
    // later changes to the arrays are not seen.
    eng::Ref<eng::AudioSource> sourceTemplate;  // none: a hidden built-in template
    int initialPoolSize = 8;
    float masterVolume = 1.0f;  // 0..1
    bool persistAcrossScenes = true;
    std::vector<SoundEffect> sounds;
    std::vector<GameEventSoundBinding> gameEventBindings;

    // The one live manager, or null.
    static SoundEffectManager* Instance() { return instance; }

    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float volume);

    void Play(const std::string& soundId, float volumeScale = 1.0f);
    // A position makes the sound fully spatial there.
    void Play(const std::string& soundId, std::optional<eng::Vec3> worldPosition, float volumeScale);
    void PlayAtPosition(const std::string& soundId, eng::Vec3 worldPosition, float volumeScale = 1.0f);
    // At a pitch the caller drew instead of one from the sound's range (a thrown casing rings at
    // the pitch it was given when it was thrown, however often it bounces).
    void PlayAtPositionAndPitch(const std::string& soundId, eng::Vec3 worldPosition, float volumeScale, float pitch);
    // Seconds the sound plays (clip length over |pitch|), or 0 when nothing was played: callers
    // wait this long for it.
    float PlayAndGetDuration(const std::string& soundId, float volumeScale = 1.0f);
    float PlayAndGetDuration(const std::string& soundId, std::optional<eng::Vec3> worldPosition, float volumeScale);

    // A clip outside the catalogue at pitch 1: plain at the manager, or fully spatial at a point.
    void PlayClip(eng::AudioClip* clip, float volumeScale = 1.0f);
    void PlayClipAtPosition(eng::AudioClip* clip, eng::Vec3 worldPosition, float volumeScale = 1.0f);

    // Stops every playing pooled source and returns it to the pool at once.
    void StopAllActiveSounds();

    // For components that do not hold the manager: publish a SoundEffectRequestedEvent.
    static void Request(const std::string& soundId);
    static void RequestAtPosition(const std::string& soundId, eng::Vec3 worldPosition);

    void HandleSoundEffectRequested(const SoundEffectRequestedEvent& e);
    void HandleGameFlowStarted(const GameFlowStartedEvent&);
    void HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e);
    void HandleAmmoBoxSpawned(const AmmoBoxSpawnedEvent& e);
    void HandleBulletsSpawnRequested(const BulletsSpawnRequestedEvent&);
    void HandleBulletsSpawned(const BulletsSpawnedEvent&);
    void HandleReloadButtonClicked(const ReloadButtonClickedEvent&);
    void HandleReloadStarted(const ReloadStartedEvent&);
    void HandleReloadCompleted(const ReloadCompletedEvent&);
    void HandleShootPlayerButtonClicked(const ShootPlayerButtonClickedEvent&);
    void HandleShootEnemyButtonClicked(const ShootEnemyButtonClickedEvent&);
    void HandleShootPlayerStarted(const ShootPlayerStartedEvent&);
    void HandleShootEnemyStarted(const ShootEnemyStartedEvent&);
    void HandleShotGunFired(const ShotGunFiredEvent& e);
    void HandleShotGunShellEjectRequested(const ShotGunShellEjectRequestedEvent& e);
    void HandleShotGunShellLoadStarted(const ShotGunShellLoadStartedEvent& e);
    void HandleShotGunShellLoadCompleted(const ShotGunShellLoadCompletedEvent& e);
    void HandleShotGunBoltPulled(const ShotGunBoltPulledEvent& e);
    void HandleShotGunMoveStarted(const ShotGunMoveStartedEvent& e);
    void HandleShotGunMoveCompleted(const ShotGunMoveCompletedEvent& e);
    void HandleShootPlayerCompleted(const ShootPlayerCompletedEvent&);
    void HandleShootEnemyCompleted(const ShootEnemyCompletedEvent&);
    void HandleInspectableHovered(const InspectableHoveredEvent& e);
    void HandleInspectableHoverCleared(const InspectableHoverClearedEvent&);
    void HandleFocusStateChanged(const FocusStateChangedEvent& e);
    void HandleNotificationCameraArrived(const NotificationCameraArrivedEvent&);
    void HandleRevealCurrentShotGunShellRequested(const RevealCurrentShotGunShellRequestedEvent&);
    void HandleInvertCurrentShotGunShellRequested(const InvertCurrentShotGunShellRequestedEvent&);
    void HandleObjectFocusStarted(const ObjectFocusStartedEvent& e);
    void HandleObjectFocusEnded(const ObjectFocusEndedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void RebuildLookups();
    void WarmPool();
    eng::AudioSource* CreateSource();
    eng::AudioSource* GetSource();
    void ReturnToPool(eng::AudioSource& source);
    void PlayOnPooledSource(eng::AudioClip* clip, std::optional<eng::Vec3> worldPosition, float volumeScale, float pitch,
                            bool spatial);
    float PlayById(const std::string& soundId, std::optional<eng::Vec3> worldPosition, float volumeScale,
                   std::optional<float> chosenPitch = std::nullopt);
    void PlayGameEventSound(GameEventSound key, std::optional<eng::Vec3> worldPosition = std::nullopt);
    void DisposeSubscriptions();

    std::unordered_map<std::string, SoundEffect> soundsById;
    std::unordered_map<GameEventSound, std::vector<GameEventSoundBinding>> bindingsByEvent;
    std::deque<eng::Ref<eng::AudioSource>> availableSources;
    std::vector<eng::Ref<eng::AudioSource>> activeSources;
    std::vector<EventSubscription> subscriptions;
    eng::Ref<eng::AudioSource> fallbackSourceTemplate;

    static SoundEffectManager* instance;
};
