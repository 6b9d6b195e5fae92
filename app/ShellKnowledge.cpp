/*
 * Tracks the shells from bus events in two forms that are kept in step: a count per kind of what
 * is left, and a map of the places whose kind was shown. Spawning fills a laid-out set, the reload
 * start makes it the current load, and each shot or ejection then goes through Take, which removes
 * one shell and moves the current place on. Reveals and swaps edit only the map. The queries
 * combine both forms, and Look has to run first so that an inversion is counted.
 */
#include "ShellKnowledge.h"

#include <algorithm>
#include <numeric>

#include "shotgun/BulletSpawner.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"

ShellKnowledge::ShellKnowledge() {
    bulletsSpawnedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleBulletsSpawned);
    reloadStartedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleReloadStarted);
    shotGunLoadedStateChangedSubscription = GameEventBus::Subscribe<ShotGunLoadedStateChangedEvent>(
        [this](const ShotGunLoadedStateChangedEvent& e) { loaded = e.IsLoaded; });
    shotGunFiredSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleShotGunFired);
    shotGunShellEjectedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleShellEjected);
    revealShotGunShellAtIndexRequestedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleRevealAtIndex);
    revealCurrentShotGunShellRequestedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleRevealCurrent);
    invertCurrentShotGunShellRequestedSubscription = GameEventBus::Subscribe<InvertCurrentShotGunShellRequestedEvent>(
        [this](const InvertCurrentShotGunShellRequestedEvent&) { inversionShown = true; });
    swapCurrentAndNextShotGunShellRequestedSubscription = GameEventBus::Subscribe(this, &ShellKnowledge::HandleSwap);
}

// The reveal and invert flows show the current shell on the notification screen and the shell row.
bool ShellKnowledge::TryReadShownCurrentShell(ShotGunShellKind& kind) {
    const ShotGunState* gun = eng::FindFirst<ShotGunState>();
    return gun && gun->TryPeekNextShell(kind);
}

// Moves one shell from its old kind's count to its new one, so the total stays the same. With 2
// live and 1 blank left, an unknown shell now shown blank is taken to have been live, which leaves
// 1 live and 2 blank.
void ShellKnowledge::Look() {
    if (!inversionShown) return;
    inversionShown = false;
    ShotGunShellKind now;
    if (!TryReadShownCurrentShell(now)) return;
    // What it was: a blank turns live; a live or empowered one turns blank.
    ShotGunShellKind before = ShotGunShellKind::Blank;
    if (const auto found = known.find(position); found != known.end()) {
        before = found->second;
    } else if (now == ShotGunShellKind::Blank) {
        // An unknown shell that turned blank could have been live or empowered; live is assumed
        // while any is left in the count.
        before = Remaining(ShotGunShellKind::Live) > 0 ? ShotGunShellKind::Live : ShotGunShellKind::EmpoweredLive;
    }
    if (remaining[Index(before)] > 0 && before != now) {
        --remaining[Index(before)];
        ++remaining[Index(now)];
    }
    known[position] = now;
}

int ShellKnowledge::RemainingCount() const { return std::accumulate(remaining.begin(), remaining.end(), 0); }

bool ShellKnowledge::TryKnown(int ahead, ShotGunShellKind& kind) const {
    const auto found = known.find(position + ahead);
    if (found == known.end()) return false;
    kind = found->second;
    return true;
}

// With 2 live and 2 blank left and one live shell known ahead, the pool is 1 live and 2 blank. The
// check against zero keeps a count from going negative when reveals and counts disagree.
std::array<int, ShellKnowledge::KindCount> ShellKnowledge::UnknownPool() const {
    std::array<int, KindCount> pool = remaining;
    for (const auto& [place, kind] : known)
        if (place >= position && pool[Index(kind)] > 0) --pool[Index(kind)];
    return pool;
}

// A pool of 1 live and 2 blank gives 1/3 and 2/3. With nothing left in the pool the chances all
// stay 0, so they don't always add up to 1.
ShellKnowledge::Chances ShellKnowledge::CurrentChances() const {
    Chances chances{};
    ShotGunShellKind kind;
    if (TryKnown(0, kind)) {
        chances[Index(kind)] = 1.0;
        return chances;
    }
    const std::array<int, KindCount> pool = UnknownPool();
    const int total = std::accumulate(pool.begin(), pool.end(), 0);
    for (int i = 0; i < KindCount && total > 0; ++i) chances[i] = static_cast<double>(pool[i]) / total;
    return chances;
}

// Each unknown shell counts as the pool's average damage. If that is 0.5 and the second shell is
// known to do 1, three shells give 0.5 + 1 + 0.5 = 2. Places past the last remaining shell add
// nothing.
double ShellKnowledge::ExpectedDamage(int count) const {
    const std::array<int, KindCount> pool = UnknownPool();
    const int unknownTotal = std::accumulate(pool.begin(), pool.end(), 0);
    double unknownDamage = 0.0;
    for (int i = 0; i < KindCount && unknownTotal > 0; ++i)
        unknownDamage += ShotGunShellRules::GetBaseDamage(static_cast<ShotGunShellKind>(i)) * static_cast<double>(pool[i]) / unknownTotal;
    double damage = 0.0;
    for (int ahead = 0; ahead < std::min(count, RemainingCount()); ++ahead) {
        ShotGunShellKind kind;
        damage += TryKnown(ahead, kind) ? ShotGunShellRules::GetBaseDamage(kind) : unknownDamage;
    }
    return damage;
}

void ShellKnowledge::Take(ShotGunShellKind shownKind) {
    ShotGunShellKind kind = shownKind;
    // A kind already on record wins over the one the event reports, so the count that drops is the
    // one this shell was entered under.
    if (const auto found = known.find(position); found != known.end()) kind = found->second;
    if (!Valid(kind)) kind = ShotGunShellKind::Blank;
    // A live shot where no live one was left: a blank the enemy's trick turned live.
    if (remaining[Index(kind)] == 0 && kind == ShotGunShellKind::Live) kind = ShotGunShellKind::Blank;
    if (remaining[Index(kind)] > 0) {
        --remaining[Index(kind)];
    } else {
        // When the counts hold none of this kind, the largest count gives one up, so the total
        // still matches the number of shells left.
        int& most = *std::max_element(remaining.begin(), remaining.end());
        if (most > 0) --most;
    }
    known.erase(position);
    ++position;
}

void ShellKnowledge::HandleBulletsSpawned(const BulletsSpawnedEvent&) {
    // Cleared first, so a new set replaces the last one instead of adding to it. The counts wait
    // here until the reload starts.
    laidOut.fill(0);
    if (const BulletSpawner* spawner = eng::FindFirst<BulletSpawner>())
        for (ShotGunShellKind kind : spawner->SpawnedShellKinds())
            if (Valid(kind)) ++laidOut[Index(kind)];
}

void ShellKnowledge::HandleReloadStarted(const ReloadStartedEvent&) {
    remaining = laidOut;
    // Places start again from 0 with each load, so old reveals and an unread inversion would point
    // at the wrong shells.
    known.clear();
    position = 0;
    inversionShown = false;
}

void ShellKnowledge::HandleShotGunFired(const ShotGunFiredEvent& event) { Take(event.ShellKind); }

void ShellKnowledge::HandleShellEjected(const ShotGunShellEjectedEvent& event) {
    // The place comes from the event and must be set before Take, which looks up and erases the
    // known kind there.
    position = event.ShellIndex;
    Take(event.ShellKind);
}

void ShellKnowledge::HandleRevealAtIndex(const RevealShotGunShellAtIndexRequestedEvent& event) {
    // A place before the current one belongs to a shell already gone, so it is ignored.
    if (event.ShellIndex >= position && Valid(event.ShellKind)) known[event.ShellIndex] = event.ShellKind;
}

void ShellKnowledge::HandleRevealCurrent(const RevealCurrentShotGunShellRequestedEvent&) {
    ShotGunShellKind kind;
    if (TryReadShownCurrentShell(kind)) known[position] = kind;
}

void ShellKnowledge::HandleSwap(const SwapCurrentAndNextShotGunShellRequestedEvent&) {
    const auto current = known.find(position);
    const auto next = known.find(position + 1);
    const bool hasCurrent = current != known.end(), hasNext = next != known.end();
    if (RemainingCount() < 2) return;  // nothing to exchange with
    const ShotGunShellKind currentKind = hasCurrent ? current->second : ShotGunShellKind::Blank;
    const ShotGunShellKind nextKind = hasNext ? next->second : ShotGunShellKind::Blank;
    // Both places are erased before either is written, so an unknown shell leaves its new place
    // unknown. With place 3 known live and place 4 unknown, the swap leaves 3 unknown and 4 live.
    known.erase(position);
    known.erase(position + 1);
    if (hasNext) known[position] = nextKind;
    if (hasCurrent) known[position + 1] = currentKind;
}
