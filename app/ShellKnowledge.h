#pragma once
// What a player at the table knows about the shells in the shotgun, from what was shown: the set
// laid out before the reload, every shell fired or ejected since, and what reveals showed.
#include <array>
#include <map>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "shotgun/ShotGunShellKind.h"

class ShellKnowledge {
public:
    static constexpr int KindCount = 5;
    using Chances = std::array<double, KindCount>;  // by ShotGunShellKind value

    ShellKnowledge();

    // Reads what the table shows since the last look (an inversion's result); call before deciding.
    void Look();

    bool IsLoaded() const { return loaded; }
    int RemainingCount() const;
    int Remaining(ShotGunShellKind kind) const { return remaining[Index(kind)]; }
    // The kind of the shell `ahead` places after the current one, when a reveal showed it.
    bool TryKnown(int ahead, ShotGunShellKind& kind) const;
    // The chance of each kind for the current shell (a known one is certain).
    Chances CurrentChances() const;
    // The expected damage of the current shell and the `count` - 1 after it, fired in a row.
    double ExpectedDamage(int count) const;

private:
    static int Index(ShotGunShellKind kind) { return static_cast<int>(kind); }
    static bool Valid(ShotGunShellKind kind) { return Index(kind) >= 0 && Index(kind) < KindCount; }
    // The shells whose place is not known: remaining minus every known one still ahead.
    std::array<int, KindCount> UnknownPool() const;
    void Take(ShotGunShellKind shownKind);
    static bool TryReadShownCurrentShell(ShotGunShellKind& kind);

    void HandleBulletsSpawned(const BulletsSpawnedEvent&);
    void HandleReloadStarted(const ReloadStartedEvent&);
    void HandleShotGunFired(const ShotGunFiredEvent& event);
    void HandleShellEjected(const ShotGunShellEjectedEvent& event);
    void HandleRevealAtIndex(const RevealShotGunShellAtIndexRequestedEvent& event);
    void HandleRevealCurrent(const RevealCurrentShotGunShellRequestedEvent&);
    void HandleSwap(const SwapCurrentAndNextShotGunShellRequestedEvent&);

    std::array<int, KindCount> laidOut{};
    std::array<int, KindCount> remaining{};
    std::map<int, ShotGunShellKind> known;  // by place in the load
    int position = 0;                       // place of the current shell
    bool loaded = false;
    bool inversionShown = false;  // the next look reads what the inversion turned the current shell into

    EventSubscription bulletsSpawnedSubscription;
    EventSubscription reloadStartedSubscription;
    EventSubscription shotGunLoadedStateChangedSubscription;
    EventSubscription shotGunFiredSubscription;
    EventSubscription shotGunShellEjectedSubscription;
    EventSubscription revealShotGunShellAtIndexRequestedSubscription;
    EventSubscription revealCurrentShotGunShellRequestedSubscription;
    EventSubscription invertCurrentShotGunShellRequestedSubscription;
    EventSubscription swapCurrentAndNextShotGunShellRequestedSubscription;
};
