#pragma once
// Records of the shotgun, its shells, the shots and their hits.
#include <cstdint>
#include <vector>

#include "bus/GameCharacter.h"
#include "bus/GameRecord.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "shotgun/ShotGunShellKind.h"

class ShotGunState;

enum class ShotGunFireEffectContext : std::int32_t {
    PlayerShootsPlayer = 0,  // the player shoots themself
    PlayerShootsEnemy = 1,
    EnemyShootsPlayer = 2,
    EnemyShootsEnemy = 3,  // the enemy shoots itself
};

enum class ShotGunMovePurpose : std::int32_t { ReloadMove = 0, ReloadReturn = 1, ShootAimMove = 2, EjectMove = 3, EjectReturn = 4 };

const char* ToString(ShotGunFireEffectContext value);
const char* ToString(ShotGunMovePurpose value);

// Fire-context rules: PlayerShootsPlayer and PlayerShootsEnemy are player shots;
// PlayerShootsPlayer and EnemyShootsPlayer hit the player, every other value hits the enemy.
bool IsPlayerShot(ShotGunFireEffectContext context);
GameCharacter GetHitCharacter(ShotGunFireEffectContext context);

// Requests

GAME_REQUEST(ShotGunShellFiredModifier,
             (ShotGunShellKind, ShellKind),  // mutable: what the flow fires
             (const ShotGunFireEffectContext, FireContext));

GAME_REQUEST(ShotGunHitModifier,
             (const ShotGunShellKind, ShellKind),
             (const ShotGunFireEffectContext, FireContext),
             (const GameCharacter, Target),
             (int, Damage));  // mutable: the damage applied (raised to 0 if negative)

// Shotgun and shells

GAME_EVENT(ShotGunShellsLoadedEvent,
           (eng::Ref<::ShotGunState>, ShotGunState),
           (std::vector<ShotGunShellKind>, ShellKinds));  // the whole loaded sequence, fired shells included

GAME_EVENT(ShotGunLoadedStateChangedEvent,
           (eng::Ref<::ShotGunState>, ShotGunState),
           (bool, IsLoaded),
           (int, LoadedLiveShellCount, 0),
           (int, LoadedBlankShellCount, 0));

// One pair per shell pushed into the shotgun by the reload animation.
GAME_EVENT(ShotGunShellLoadStartedEvent,
           (eng::Ref<eng::Transform>, ShotGun),
           (int, ShellIndex),   // position within the current reload
           (int, ShellCount));  // shells loaded in this reload

GAME_EVENT(ShotGunShellLoadCompletedEvent,
           (eng::Ref<eng::Transform>, ShotGun),
           (int, ShellIndex),
           (int, ShellCount));

GAME_EVENT(ShotGunBoltPulledEvent,
           (eng::Ref<eng::Transform>, ShotGun),
           (bool, EjectsShell));

GAME_EVENT(ShotGunMoveStartedEvent,
           (eng::Ref<eng::Transform>, ShotGun),
           (ShotGunMovePurpose, Purpose),
           (eng::Vec3, FromPosition),
           (eng::Vec3, ToPosition),
           (float, Duration));

GAME_EVENT(ShotGunMoveCompletedEvent,
           (eng::Ref<eng::Transform>, ShotGun),
           (ShotGunMovePurpose, Purpose));

// Asks for the visual ejection of a shell casing.
GAME_EVENT(ShotGunShellEjectRequestedEvent,
           (ShotGunShellKind, ShellKind),
           (eng::Ref<eng::Transform>, ShotGun));

// The current shell was ejected unfired.
GAME_EVENT(ShotGunShellEjectedEvent,
           (ShotGunShellKind, ShellKind),
           (int, ShellIndex),   // position in the loaded sequence
           (int, ShellCount));  // length of the loaded sequence

GAME_SIGNAL_EVENT(RevealCurrentShotGunShellRequestedEvent);

GAME_EVENT(RevealShotGunShellAtIndexRequestedEvent,
           (int, ShellIndex),
           (ShotGunShellKind, ShellKind));

// A reveal item has finished being consumed, so the reveal flow may go on.
GAME_EVENT(RevealCurrentShotGunShellConsumedEvent, (eng::Ref<eng::Object>, Source));

GAME_SIGNAL_EVENT(SwapCurrentAndNextShotGunShellRequestedEvent);
GAME_SIGNAL_EVENT(InvertCurrentShotGunShellRequestedEvent);

GAME_EVENT(EjectCurrentShotGunShellRequestedEvent, (eng::Ref<eng::Object>, Source));

// Shots and hits

GAME_SIGNAL_EVENT(ShootPlayerStartedEvent);
GAME_SIGNAL_EVENT(ShootPlayerCompletedEvent);
GAME_SIGNAL_EVENT(ShootEnemyStartedEvent);
GAME_SIGNAL_EVENT(ShootEnemyCompletedEvent);

// Receivers check HasFireContext before trusting FireContext.
struct ShotGunFiredEvent {
    GAME_RECORD_BODY(ShotGunFiredEvent,
                     (ShotGunShellKind, ShellKind),
                     (ShotGunFireEffectContext, FireContext),
                     (bool, HasFireContext, true))
    explicit ShotGunFiredEvent(ShotGunShellKind kind)
        : ShotGunFiredEvent(kind, ShotGunFireEffectContext::PlayerShootsPlayer, false) {}
};

GAME_EVENT(ShotGunHitResolvedEvent,
           (ShotGunShellKind, ShellKind),
           (ShotGunFireEffectContext, FireContext),
           (GameCharacter, Target),
           (int, Damage));  // the base damage of the kind

GAME_EVENT(ShotGunHitAppliedEvent,
           (ShotGunShellKind, ShellKind),
           (ShotGunFireEffectContext, FireContext),
           (GameCharacter, Target),
           (int, Damage));  // actually applied, never negative

GAME_SIGNAL_EVENT(PlayerHitScreenEffectStartedEvent);
GAME_SIGNAL_EVENT(PlayerHitScreenEffectCompletedEvent);
