/*
 * Gives the fire contexts and move purposes their printable names, and sorts a fire context by who
 * shot and who was hit.
 */
#include "bus/ShotGunEvents.h"

const char* ToString(ShotGunFireEffectContext value) {
    switch (value) {
        case ShotGunFireEffectContext::PlayerShootsPlayer: return "PlayerShootsPlayer";
        case ShotGunFireEffectContext::PlayerShootsEnemy: return "PlayerShootsEnemy";
        case ShotGunFireEffectContext::EnemyShootsPlayer: return "EnemyShootsPlayer";
        case ShotGunFireEffectContext::EnemyShootsEnemy: return "EnemyShootsEnemy";
    }
    // Reached when the value is none of the named ones, for instance after a cast from a number.
    return "Unknown";
}

const char* ToString(ShotGunMovePurpose value) {
    switch (value) {
        case ShotGunMovePurpose::ReloadMove: return "ReloadMove";
        case ShotGunMovePurpose::ReloadReturn: return "ReloadReturn";
        case ShotGunMovePurpose::ShootAimMove: return "ShootAimMove";
        case ShotGunMovePurpose::EjectMove: return "EjectMove";
        case ShotGunMovePurpose::EjectReturn: return "EjectReturn";
    }
    return "Unknown";
}

// Rests on the numbers of the enum: the player's shots are 0 and 1, the enemy's 2 and 3.
// Renumbering the contexts breaks it.
bool IsPlayerShot(ShotGunFireEffectContext context) { return static_cast<int>(context) < 2; }

GameCharacter GetHitCharacter(ShotGunFireEffectContext context) {
    return context == ShotGunFireEffectContext::PlayerShootsPlayer || context == ShotGunFireEffectContext::EnemyShootsPlayer
               ? GameCharacter::Player
               : GameCharacter::Enemy;
}
