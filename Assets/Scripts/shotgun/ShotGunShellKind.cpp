/*
 * Holds the rules of the shell kinds as switches and comparisons without state, so callers can ask
 * in any order. Stored values outside the enum are answered too: they are named "Unknown", deal
 * and heal 0, and stay as they are when inverted.
 */
#include "shotgun/ShotGunShellKind.h"

const char* ToString(ShotGunShellKind kind) {
    switch (kind) {
        case ShotGunShellKind::Live: return "Live";
        case ShotGunShellKind::Blank: return "Blank";
        case ShotGunShellKind::EmpoweredLive: return "EmpoweredLive";
        case ShotGunShellKind::Healing: return "Healing";
        case ShotGunShellKind::Electric: return "Electric";
    }
    return "Unknown";
}

// Electric is not live here although it deals 1 damage, so this can't stand in for a damage check.
bool ShotGunShellRules::IsLive(ShotGunShellKind kind) {
    return kind == ShotGunShellKind::Live || kind == ShotGunShellKind::EmpoweredLive;
}

bool ShotGunShellRules::IsNonBlank(ShotGunShellKind kind) { return kind != ShotGunShellKind::Blank; }

int ShotGunShellRules::GetBaseDamage(ShotGunShellKind kind) {
    switch (kind) {
        case ShotGunShellKind::Live: return 1;
        case ShotGunShellKind::EmpoweredLive: return 3;
        case ShotGunShellKind::Electric: return 1;
        default: return 0;
    }
}

int ShotGunShellRules::GetHealingAmount(ShotGunShellKind kind) { return kind == ShotGunShellKind::Healing ? 1 : 0; }

bool ShotGunShellRules::ForcesTurnSwap(ShotGunShellKind kind) { return kind == ShotGunShellKind::Electric; }

// Not its own reverse: EmpoweredLive becomes Blank, and inverting again gives Live.
ShotGunShellKind ShotGunShellRules::Invert(ShotGunShellKind kind) {
    switch (kind) {
        case ShotGunShellKind::Live: return ShotGunShellKind::Blank;
        case ShotGunShellKind::Blank: return ShotGunShellKind::Live;
        case ShotGunShellKind::EmpoweredLive: return ShotGunShellKind::Blank;
        default: return kind;
    }
}
