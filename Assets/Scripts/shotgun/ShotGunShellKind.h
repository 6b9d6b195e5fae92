#pragma once
#include <cstdint>

#include "core/GameObject.h"

// The five kinds of shell. Stored as a plain integer, so values outside 0..4 can reach the rules;
// each rule says what they give.
enum class ShotGunShellKind : std::int32_t {
    Live = 0,
    Blank = 1,
    EmpoweredLive = 2,  // triple damage
    Healing = 3,        // heals whoever it is fired at
    Electric = 4,       // deals 1 and forces the turn to pass
};

const char* ToString(ShotGunShellKind kind);

// What each kind does. Pure functions of the kind.
struct ShotGunShellRules {
    static bool IsLive(ShotGunShellKind kind);
    static bool IsNonBlank(ShotGunShellKind kind);
    static int GetBaseDamage(ShotGunShellKind kind);
    static int GetHealingAmount(ShotGunShellKind kind);
    static bool ForcesTurnSwap(ShotGunShellKind kind);
    // Live <-> Blank; EmpoweredLive -> Blank (the empowerment is lost); others unchanged.
    static ShotGunShellKind Invert(ShotGunShellKind kind);
};

// Marks a shell template with the kind it represents; it overrides the kind a spawn entry names.
class ShotGunShellIdentity : public eng::ComponentBase<ShotGunShellIdentity> {
public:
    ShotGunShellKind shellKind = ShotGunShellKind::Live;

    ShotGunShellKind ShellKind() const { return shellKind; }
};
