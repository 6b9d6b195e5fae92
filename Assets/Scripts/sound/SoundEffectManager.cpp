/*
 * Turns game events and sound ids into playback on a pool of reusable audio sources. Apart from
 * direct requests by id, the event handlers choose a key, the bindings turn that key into sound
 * ids, and PlayById settles clip, pitch and volume before a pooled source starts. Update hands
 * finished sources back to the pool. Playback reads lookup maps that hold copies made in Awake, so
 * later edits to sounds or gameEventBindings have no effect until RebuildLookups runs.
 */
#include "sound/SoundEffectManager.h"

#include <algorithm>

#include "interaction/FocusableObject.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"

using eng::AudioClip;
using eng::AudioSource;
using eng::GameObject;
using eng::Vec3;
using Key = SoundEffectManager::GameEventSound;

SoundEffectManager* SoundEffectManager::instance = nullptr;

namespace {

// Passes a missing transform on as a missing position, so the sound still plays, placed at the
// manager.
std::optional<Vec3> PositionOf(const eng::Transform* transform) {
    if (!transform) return std::nullopt;
    return transform->Position();
}

// The scene object behind a focus or hover target: a component's (a transform counts as one) or
// the object itself.
const GameObject* SceneObjectOf(const eng::Object* target) {
    // A null target fails each of these casts and comes out as null, so callers need no check of
    // their own.
    if (auto* component = dynamic_cast<const eng::Component*>(target)) return &component->GetGameObject();
    if (auto* transform = dynamic_cast<const eng::Transform*>(target)) return &transform->GetGameObject();
    return dynamic_cast<const GameObject*>(target);
}

std::optional<Vec3> PositionOfTarget(const eng::Object* target) {
    const GameObject* go = SceneObjectOf(target);
    return go ? PositionOf(&go->GetTransform()) : std::nullopt;
}

// Accepts the gun's state component, a focusable that moves some part of the gun, or an object at
// or below the gun in the hierarchy.
bool IsShotGun(const eng::Object* focusTarget) {
    if (dynamic_cast<const ShotGunState*>(focusTarget)) return true;
    // A focusable stands for the transform it moves, wherever it sits itself.
    if (const auto* focusable = dynamic_cast<const FocusableObject*>(focusTarget)) {
        const eng::Transform* moved = focusable->Target();
        // A focusable without a target is not the gun; the search does not fall back to the object
        // the focusable sits on.
        return moved && moved->GetGameObject().GetComponentInParent<ShotGunState>(true);
    }
    const GameObject* go = SceneObjectOf(focusTarget);
    return go && go->GetComponentInParent<ShotGunState>(true);
}

// The second key a move plays, by its purpose.
std::optional<Key> MoveStartedKey(ShotGunMovePurpose purpose) {
    // A purpose without a case here yields no second key, and the move plays its general key
    // alone.
    switch (purpose) {
        case ShotGunMovePurpose::ReloadMove: return Key::ShotGunReloadMoveStarted;
        case ShotGunMovePurpose::ReloadReturn: return Key::ShotGunReloadReturnMoveStarted;
        case ShotGunMovePurpose::ShootAimMove: return Key::ShotGunShootAimMoveStarted;
        case ShotGunMovePurpose::EjectMove: return Key::ShotGunEjectMoveStarted;
        case ShotGunMovePurpose::EjectReturn: return Key::ShotGunEjectReturnMoveStarted;
    }
    return std::nullopt;
}

}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void SoundEffectManager::Awake() {
    // A duplicate takes its whole object with it and returns before it builds lookups or a pool.
    if (instance && instance != this) {
        eng::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    if (persistAcrossScenes) eng::DontDestroyOnLoad(&GetGameObject());
    RebuildLookups();
    WarmPool();
}

void SoundEffectManager::OnEnable() {
    // A duplicate waits for its removal without playing anything.
    if (instance != this) return;
    // Drops anything still subscribed, since a second set of subscriptions would play each event's
    // sounds twice.
    DisposeSubscriptions();
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleSoundEffectRequested));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleGameFlowStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandlePlayerInputLockChanged));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleAmmoBoxSpawned));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleBulletsSpawnRequested));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleBulletsSpawned));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleReloadButtonClicked));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleReloadStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleReloadCompleted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootPlayerButtonClicked));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootEnemyButtonClicked));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootPlayerStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootEnemyStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunFired));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunShellEjectRequested));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunShellLoadStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunShellLoadCompleted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunBoltPulled));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunMoveStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShotGunMoveCompleted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootPlayerCompleted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleShootEnemyCompleted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleInspectableHovered));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleInspectableHoverCleared));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleFocusStateChanged));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleNotificationCameraArrived));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleRevealCurrentShotGunShellRequested));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleInvertCurrentShotGunShellRequested));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleObjectFocusStarted));
    subscriptions.push_back(GameEventBus::Subscribe(this, &SoundEffectManager::HandleObjectFocusEnded));
}

void SoundEffectManager::OnDisable() { DisposeSubscriptions(); }

void SoundEffectManager::OnDestroy() {
    DisposeSubscriptions();
    // A duplicate being destroyed must not unregister the manager in use.
    if (instance == this) instance = nullptr;
}

void SoundEffectManager::DisposeSubscriptions() {
    for (EventSubscription& subscription : subscriptions) subscription.Dispose();
    subscriptions.clear();
}

void SoundEffectManager::Update() {
    // Walks backwards so that erasing entry i does not shift the entries still to be visited.
    for (std::size_t i = activeSources.size(); i-- > 0;) {
        AudioSource* source = activeSources[i].Get();
        if (source && source->IsPlaying()) continue;
        // Leaves the active list before it joins the idle one, so no source is ever in both. A
        // source that no longer exists is dropped from the list and not pooled.
        activeSources.erase(activeSources.begin() + static_cast<std::ptrdiff_t>(i));
        if (source) ReturnToPool(*source);
    }
}

// When two sounds share an id the later one wins, while bindings of the same event add up in list
// order. Entries with a blank id are left out. The cooldown stamp lives in the copied sound, so a
// rebuild replaces it with the one stored in sounds.
void SoundEffectManager::RebuildLookups() {
    soundsById.clear();
    for (const SoundEffect& sound : sounds)
        if (!eng::IsNullOrWhiteSpace(sound.id)) soundsById[sound.id] = sound;
    bindingsByEvent.clear();
    for (const GameEventSoundBinding& binding : gameEventBindings)
        if (!eng::IsNullOrWhiteSpace(binding.soundId)) bindingsByEvent[binding.gameEvent].push_back(binding);
}

// --- the pool --------------------------------------------------------------------------------

void SoundEffectManager::WarmPool() {
    // Busy sources count too: with a pool size of 4, one idle and two active, a single source is
    // added. The size is a starting stock and not a limit, as GetSource creates more when none is
    // idle.
    while (static_cast<int>(availableSources.size() + activeSources.size()) < initialPoolSize)
        availableSources.emplace_back(CreateSource());
}

// Copies the assigned template, or a plain fallback when none is assigned, and returns the copy
// inactive. The caller decides which list it joins.
AudioSource* SoundEffectManager::CreateSource() {
    AudioSource* original = sourceTemplate.Get();
    if (!original) {
        // The fallback is built on first need and then reused for later copies.
        if (!fallbackSourceTemplate) {
            // A template is never awake and never found by queries: hidden and never saved.
            AudioSource* fallback = eng::CreateTemplate("SFX Source Prefab")->AddComponent<AudioSource>();
            fallback->playOnAwake = false;
            fallback->loop = false;
            fallbackSourceTemplate = fallback;
        }
        original = fallbackSourceTemplate.Get();
    }
    // Copies the template's whole object, so other components on it come along, and parents it to
    // the manager.
    GameObject* copy = eng::Instantiate(original->GetGameObject(), &GetTransform());
    AudioSource* source = copy->GetComponent<AudioSource>();
    // Overrides the template: a source that starts by itself would sound on activation, and a
    // looping one would never finish, so Update could not take it back.
    source->playOnAwake = false;
    source->loop = false;
    copy->SetActive(false);
    return source;
}

AudioSource* SoundEffectManager::GetSource() {
    // Idle sources leave at the front and return at the back, so the longest idle one is used
    // first. Entries whose source has been destroyed are discarded on the way.
    while (!availableSources.empty()) {
        eng::Ref<AudioSource> idle = std::move(availableSources.front());
        availableSources.pop_front();
        if (idle) return idle.Get();
    }
    // Whichever way it was obtained, the source is now in neither list; the caller must put it in
    // activeSources or it never returns to the pool.
    return CreateSource();
}

void SoundEffectManager::ReturnToPool(AudioSource& source) {
    // Lets go of the clip so that an idle source does not keep referring to it.
    source.clip = nullptr;
    source.GetGameObject().SetActive(false);
    availableSources.emplace_back(&source);
}

void SoundEffectManager::StopAllActiveSounds() {
    for (std::size_t i = activeSources.size(); i-- > 0;) {
        AudioSource* source = activeSources[i].Get();
        // Removal comes before the null check, so dead entries are cleared as well and the list
        // ends up empty.
        activeSources.erase(activeSources.begin() + static_cast<std::ptrdiff_t>(i));
        if (!source) continue;
        source->Stop();
        ReturnToPool(*source);
    }
}

// --- playing ---------------------------------------------------------------------------------

void SoundEffectManager::SetMasterVolume(float volume) { masterVolume = std::clamp(volume, 0.0f, 1.0f); }

// The common end of all playback, by id or by clip. Volume is fixed at the start, so a later
// change of masterVolume affects new sounds and not those already running.
void SoundEffectManager::PlayOnPooledSource(AudioClip* clip, std::optional<Vec3> worldPosition, float volumeScale,
                                            float pitch, bool spatial) {
    // Inaudible requests end here, before a source is taken from the pool.
    if (!clip || volumeScale <= 0.0f || masterVolume <= 0.0f) return;
    AudioSource* source = GetSource();
    // Pooled sources keep the place of their last sound, so the position is set each time, to the
    // manager's own when none is given.
    source->GetTransform().SetPosition(worldPosition.value_or(GetTransform().Position()));
    source->clip = clip;
    // Clamped before the master volume is applied: a scale of 1.5 at master 0.5 gives 0.5, not
    // 0.75.
    source->volume = std::clamp(volumeScale, 0.0f, 1.0f) * masterVolume;
    source->pitch = pitch;
    source->spatialBlend = spatial ? 1.0f : 0.0f;
    // Pooled objects are switched off while idle, so the object must be active before Play.
    source->GetGameObject().SetActive(true);
    source->Play();
    // Listing the source as active is what lets Update find and recycle it once it stops.
    activeSources.emplace_back(source);
}

// Returns how long the clip lasts at the pitch used, or 0 when the id is blank or unknown, the
// sound has no usable clip, or its cooldown is running. A muted play still returns the full
// length, so callers that wait for it keep their timing.
float SoundEffectManager::PlayById(const std::string& soundId, std::optional<Vec3> worldPosition, float volumeScale,
                                   std::optional<float> chosenPitch) {
    if (eng::IsNullOrWhiteSpace(soundId)) return 0.0f;
    auto found = soundsById.find(soundId);
    if (found == soundsById.end()) {
        eng::Log::Warning("SoundEffectManager has no sound with id '" + soundId + "'.", this);
        return 0.0f;
    }
    // A reference into the map, so the lastPlayedTime written below is still there at the next
    // request.
    SoundEffect& sound = found->second;
    const double now = eng::Time::RealNow();
    if (sound.clips.empty()) return 0.0f;
    // Refused requests do not move the stamp, so a steady stream is thinned and not silenced: with
    // a cooldown of 0.08 and requests every 0.05, the ones at 0, 0.10 and 0.20 play.
    if (sound.cooldown > 0.0f && now - sound.lastPlayedTime < sound.cooldown) return 0.0f;

    const int clipCount = static_cast<int>(sound.clips.size());
    // A single clip is taken directly, without drawing a random number.
    AudioClip* clip = sound.clips[clipCount == 1 ? 0 : static_cast<std::size_t>(eng::GameRandom().Range(0, clipCount))].Get();
    if (!clip) return 0.0f;
    // The range may be given in either order; 1.1 to 0.9 works like 0.9 to 1.1.
    const float low = std::min(sound.pitchRange.x, sound.pitchRange.y);
    const float high = std::max(sound.pitchRange.x, sound.pitchRange.y);
    // A pitch chosen by the caller wins and may lie outside the sound's range. Equal bounds give a
    // fixed pitch with no random draw.
    const float pitch = chosenPitch ? *chosenPitch : eng::Approximately(low, high) ? low : eng::GameRandom().Range(low, high);
    // Scaling can lower a sound but not push it past full volume: 0.9 scaled by 1.2 is 1.08 and
    // becomes 1.
    const float volume = std::clamp(sound.volume * volumeScale, 0.0f, 1.0f);

    // A given position makes the sound spatial even when its own setting is not, so one sound can
    // be flat for one event and placed for another.
    PlayOnPooledSource(clip, worldPosition, volume, pitch, sound.spatial || worldPosition.has_value());
    // A silenced play still counts, so that muting does not change the rhythm of a sequence.
    sound.lastPlayedTime = now;
    return clip->PlayDuration(pitch);
}

// With no position, only the sound's own spatial setting decides whether it is placed in the
// scene.
void SoundEffectManager::Play(const std::string& soundId, float volumeScale) { PlayById(soundId, std::nullopt, volumeScale); }

void SoundEffectManager::Play(const std::string& soundId, std::optional<Vec3> worldPosition, float volumeScale) {
    PlayById(soundId, worldPosition, volumeScale);
}

void SoundEffectManager::PlayAtPosition(const std::string& soundId, Vec3 worldPosition, float volumeScale) {
    PlayById(soundId, worldPosition, volumeScale);
}

// The given pitch replaces the random one, while volume and cooldown follow the sound's settings
// as usual.
void SoundEffectManager::PlayAtPositionAndPitch(const std::string& soundId, Vec3 worldPosition, float volumeScale, float pitch) {
    PlayById(soundId, worldPosition, volumeScale, pitch);
}

// A result of 0 means nothing was started, so a caller that waits for the sound goes on at once.
float SoundEffectManager::PlayAndGetDuration(const std::string& soundId, float volumeScale) {
    return PlayById(soundId, std::nullopt, volumeScale);
}

float SoundEffectManager::PlayAndGetDuration(const std::string& soundId, std::optional<Vec3> worldPosition,
                                             float volumeScale) {
    return PlayById(soundId, worldPosition, volumeScale);
}

// Skips the sound list: no id, cooldown or pitch variation applies, and a null clip is ignored
// without a warning.
void SoundEffectManager::PlayClip(AudioClip* clip, float volumeScale) {
    PlayOnPooledSource(clip, std::nullopt, volumeScale, 1.0f, false);
}

void SoundEffectManager::PlayClipAtPosition(AudioClip* clip, Vec3 worldPosition, float volumeScale) {
    PlayOnPooledSource(clip, worldPosition, volumeScale, 1.0f, true);
}

// Only publishes an event. An enabled manager picks it up in HandleSoundEffectRequested, so the
// sender learns neither the duration nor whether the sound played.
void SoundEffectManager::Request(const std::string& soundId) { GameEventBus::Publish(SoundEffectRequestedEvent(soundId)); }

void SoundEffectManager::RequestAtPosition(const std::string& soundId, Vec3 worldPosition) {
    GameEventBus::Publish(SoundEffectRequestedEvent(soundId, worldPosition));
}

// Plays each sound bound to the key in binding order, each with its own volume scale and cooldown.
// A key without bindings is simply silent, whereas a binding to an unknown sound id logs a warning
// in PlayById.
void SoundEffectManager::PlayGameEventSound(GameEventSound key, std::optional<Vec3> worldPosition) {
    auto found = bindingsByEvent.find(key);
    if (found == bindingsByEvent.end()) return;
    for (const GameEventSoundBinding& binding : found->second) PlayById(binding.soundId, worldPosition, binding.volumeScale);
}

// --- game events -----------------------------------------------------------------------------

void SoundEffectManager::HandleSoundEffectRequested(const SoundEffectRequestedEvent& e) {
    // The one handler that bypasses the bindings: the event itself names the sound.
    PlayById(e.SoundId, e.WorldPosition, e.VolumeScale);
}

void SoundEffectManager::HandleGameFlowStarted(const GameFlowStartedEvent&) { PlayGameEventSound(Key::GameFlowStarted); }

void SoundEffectManager::HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e) {
    PlayGameEventSound(e.Locked ? Key::PlayerInputLocked : Key::PlayerInputUnlocked);
}

void SoundEffectManager::HandleAmmoBoxSpawned(const AmmoBoxSpawnedEvent& e) {
    const GameObject* box = e.AmmoBox.Get();
    // If the box no longer exists the sound still plays, just without a place.
    PlayGameEventSound(Key::AmmoBoxSpawned, box ? PositionOf(&box->GetTransform()) : std::nullopt);
}

void SoundEffectManager::HandleBulletsSpawnRequested(const BulletsSpawnRequestedEvent&) {
    PlayGameEventSound(Key::BulletsSpawnRequested);
}

void SoundEffectManager::HandleBulletsSpawned(const BulletsSpawnedEvent&) { PlayGameEventSound(Key::BulletsSpawned); }

void SoundEffectManager::HandleReloadButtonClicked(const ReloadButtonClickedEvent&) {
    PlayGameEventSound(Key::ReloadButtonClicked);
}

void SoundEffectManager::HandleReloadStarted(const ReloadStartedEvent&) { PlayGameEventSound(Key::ReloadStarted); }

void SoundEffectManager::HandleReloadCompleted(const ReloadCompletedEvent&) { PlayGameEventSound(Key::ReloadCompleted); }

void SoundEffectManager::HandleShootPlayerButtonClicked(const ShootPlayerButtonClickedEvent&) {
    PlayGameEventSound(Key::ShootPlayerButtonClicked);
}

void SoundEffectManager::HandleShootEnemyButtonClicked(const ShootEnemyButtonClickedEvent&) {
    PlayGameEventSound(Key::ShootEnemyButtonClicked);
}

void SoundEffectManager::HandleShootPlayerStarted(const ShootPlayerStartedEvent&) {
    PlayGameEventSound(Key::ShootPlayerStarted);
}

void SoundEffectManager::HandleShootEnemyStarted(const ShootEnemyStartedEvent&) { PlayGameEventSound(Key::ShootEnemyStarted); }

void SoundEffectManager::HandleShotGunFired(const ShotGunFiredEvent& e) {
    // Electric shells bang like live ones; healing shells click like blanks.
    const bool bangs = e.ShellKind == ShotGunShellKind::Live || e.ShellKind == ShotGunShellKind::EmpoweredLive ||
                       e.ShellKind == ShotGunShellKind::Electric;
    // No position is passed, so the shot is spatial only if the bound sound says so.
    PlayGameEventSound(bangs ? Key::ShotGunFiredLive : Key::ShotGunFiredBlank);
}

void SoundEffectManager::HandleShotGunShellEjectRequested(const ShotGunShellEjectRequestedEvent& e) {
    PlayGameEventSound(Key::ShotGunShellEjectRequested, PositionOf(e.ShotGun.Get()));
}

void SoundEffectManager::HandleShotGunShellLoadStarted(const ShotGunShellLoadStartedEvent& e) {
    PlayGameEventSound(Key::ShotGunShellLoadStarted, PositionOf(e.ShotGun.Get()));
}

void SoundEffectManager::HandleShotGunShellLoadCompleted(const ShotGunShellLoadCompletedEvent& e) {
    PlayGameEventSound(Key::ShotGunShellLoadCompleted, PositionOf(e.ShotGun.Get()));
}

// Sends two keys for one pull, a general one and one that depends on whether a shell comes out.
// Sounds bound to both are heard together.
void SoundEffectManager::HandleShotGunBoltPulled(const ShotGunBoltPulledEvent& e) {
    const std::optional<Vec3> at = PositionOf(e.ShotGun.Get());
    PlayGameEventSound(Key::ShotGunBoltPulled, at);
    PlayGameEventSound(e.EjectsShell ? Key::ShotGunBoltPulledWithShellEject : Key::ShotGunBoltPulledWithoutShellEject, at);
}

void SoundEffectManager::HandleShotGunMoveStarted(const ShotGunMoveStartedEvent& e) {
    const std::optional<Vec3> at = PositionOf(e.ShotGun.Get());
    PlayGameEventSound(Key::ShotGunMoveStarted, at);
    // Follows the general move key, so sounds bound to the purpose are added to the general ones
    // and do not replace them.
    if (const std::optional<Key> purposeKey = MoveStartedKey(e.Purpose)) PlayGameEventSound(*purposeKey, at);
}

void SoundEffectManager::HandleShotGunMoveCompleted(const ShotGunMoveCompletedEvent& e) {
    PlayGameEventSound(Key::ShotGunMoveCompleted, PositionOf(e.ShotGun.Get()));
}

void SoundEffectManager::HandleShootPlayerCompleted(const ShootPlayerCompletedEvent&) {
    PlayGameEventSound(Key::ShootPlayerCompleted);
}

void SoundEffectManager::HandleShootEnemyCompleted(const ShootEnemyCompletedEvent&) {
    PlayGameEventSound(Key::ShootEnemyCompleted);
}

void SoundEffectManager::HandleInspectableHovered(const InspectableHoveredEvent& e) {
    // The item's position makes the hover sound spatial, even where the sound itself is set as
    // flat.
    PlayGameEventSound(Key::InspectableHovered, PositionOfTarget(e.Item.GetObject()));
}

void SoundEffectManager::HandleInspectableHoverCleared(const InspectableHoverClearedEvent&) {
    PlayGameEventSound(Key::InspectableHoverCleared);
}

void SoundEffectManager::HandleFocusStateChanged(const FocusStateChangedEvent& e) {
    // Other targets are left to the object focus handlers below.
    if (!IsShotGun(e.FocusTarget.GetObject())) return;
    PlayGameEventSound(e.Focused ? Key::ShotGunFocusStarted : Key::ShotGunFocusEnded);
}

void SoundEffectManager::HandleNotificationCameraArrived(const NotificationCameraArrivedEvent&) {
    PlayGameEventSound(Key::NotificationCameraArrived);
}

void SoundEffectManager::HandleRevealCurrentShotGunShellRequested(const RevealCurrentShotGunShellRequestedEvent&) {
    PlayGameEventSound(Key::RevealCurrentShotGunShellRequested);
}

void SoundEffectManager::HandleInvertCurrentShotGunShellRequested(const InvertCurrentShotGunShellRequestedEvent&) {
    PlayGameEventSound(Key::InvertCurrentShotGunShellRequested);
}

void SoundEffectManager::HandleObjectFocusStarted(const ObjectFocusStartedEvent& e) {
    const eng::Object* target = e.FocusTarget.GetObject();
    // The shotgun is left out because HandleFocusStateChanged plays its focus sounds; without this
    // test a focus reported by both events would sound twice.
    if (!IsShotGun(target)) PlayGameEventSound(Key::ObjectFocusStarted, PositionOfTarget(target));
}

void SoundEffectManager::HandleObjectFocusEnded(const ObjectFocusEndedEvent& e) {
    const eng::Object* target = e.FocusTarget.GetObject();
    // Same split as at the start of a focus: the shotgun's ending sound comes from
    // HandleFocusStateChanged.
    if (!IsShotGun(target)) PlayGameEventSound(Key::ObjectFocusEnded, PositionOfTarget(target));
}
