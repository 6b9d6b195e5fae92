/*
 * Keeps the shells as a sequence plus a cursor: consuming a shell advances nextShellIndex and
 * leaves the sequence alone, so the loaded count stays put while the remaining count falls. The
 * live and blank counters cover unfired shells only and are adjusted by hand at each consume and
 * inversion. Changes go out on the event bus as a loaded-state event, and as a second event with
 * the whole sequence after a load, swap or inversion. Bus requests for game start, swap and
 * inversion run the same public methods that direct callers use.
 */
#include "shotgun/ShotGunState.h"

#include <algorithm>

#include "core/Format.h"

int ShotGunState::RemainingShellCount() const { return std::max(0, LoadedShellCount() - nextShellIndex); }

void ShotGunState::OnEnable() {
    gameFlowStartedSubscription = GameEventBus::Subscribe(this, &ShotGunState::HandleGameFlowStarted);
    swapCurrentAndNextShotGunShellRequestedSubscription = GameEventBus::Subscribe(this, &ShotGunState::HandleSwapCurrentAndNextShotGunShellRequested);
    invertCurrentShotGunShellRequestedSubscription = GameEventBus::Subscribe(this, &ShotGunState::HandleInvertCurrentShotGunShellRequested);
    // Displays start from the right state.
    PublishLoadedState();
}

void ShotGunState::OnDisable() {
    gameFlowStartedSubscription.Dispose();
    swapCurrentAndNextShotGunShellRequestedSubscription.Dispose();
    invertCurrentShotGunShellRequestedSubscription.Dispose();
}

// Counters and cursor restart from zero with each load: Live, Blank, Blank ends with 1 live, 2
// blank and the cursor at 0.
void ShotGunState::LoadShells(const std::vector<ShotGunShellKind>* shellKinds) {
    loadedShells.clear();
    loadedLiveShellCount = 0;
    loadedBlankShellCount = 0;
    nextShellIndex = 0;
    // A null list loads as an empty one and leaves the gun unloaded.
    if (shellKinds) {
        for (ShotGunShellKind kind : *shellKinds) {
            loadedShells.push_back(kind);
            if (ShotGunShellRules::IsLive(kind)) {
                ++loadedLiveShellCount;
            } else if (kind == ShotGunShellKind::Blank) {
                // A kind that is neither live by the rules nor Blank joins the sequence but enters
                // neither counter, so the two may add up to less than the remaining count.
                ++loadedBlankShellCount;
            }
        }
    }
    // The counters must be final by now, because SetLoaded publishes them.
    SetLoaded(LoadedShellCount() > 0);
    PublishShellsLoaded();
}

void ShotGunState::ClearLoaded() {
    loadedShells.clear();
    loadedLiveShellCount = 0;
    loadedBlankShellCount = 0;
    nextShellIndex = 0;
    SetLoaded(false);
}

void ShotGunState::MarkLoaded() {
    loadedShells.assign(1, ShotGunShellKind::Live);
    loadedLiveShellCount = 1;
    loadedBlankShellCount = 0;
    nextShellIndex = 0;
    SetLoaded(true);
    PublishShellsLoaded();
}

void ShotGunState::SetLoaded(bool loaded) {
    isLoaded = loaded;
    PublishLoadedState();
}

// Firing the last of three shells starts with the cursor at 2: shellIndex becomes 2, shellCount 3,
// the cursor 3, and since 3 < 3 fails the gun is published as unloaded.
ShotGunShellKind ShotGunState::ConsumeNextShell(int& shellIndex, int& shellCount) {
    shellCount = LoadedShellCount();
    if (nextShellIndex >= LoadedShellCount()) {
        // Blank is also a real shell, so index -1 is what tells an empty gun from a fired blank.
        // shellCount still includes the fired shells.
        shellIndex = -1;
        SetLoaded(false);
        return ShotGunShellKind::Blank;
    }
    shellIndex = nextShellIndex;
    const ShotGunShellKind kind = loadedShells[static_cast<std::size_t>(nextShellIndex)];
    ++nextShellIndex;
    if (ShotGunShellRules::IsLive(kind)) {
        loadedLiveShellCount = std::max(0, loadedLiveShellCount - 1);
    } else if (kind == ShotGunShellKind::Blank) {
        loadedBlankShellCount = std::max(0, loadedBlankShellCount - 1);
    }
    SetLoaded(nextShellIndex < LoadedShellCount());
    return kind;
}

ShotGunShellKind ShotGunState::ConsumeNextShell() {
    int index = 0, count = 0;
    return ConsumeNextShell(index, count);
}

bool ShotGunState::TryPeekNextShell(ShotGunShellKind& kind) const {
    if (!HasCurrentShell()) {
        kind = ShotGunShellKind::Blank;
        return false;
    }
    kind = loadedShells[static_cast<std::size_t>(nextShellIndex)];
    return true;
}

bool ShotGunState::TrySwapCurrentAndNextShell() {
    // Both shells must be unfired: with three loaded and the cursor at 2, 2 + 1 >= 3 refuses the
    // swap.
    if (nextShellIndex < 0 || nextShellIndex + 1 >= LoadedShellCount()) return false;
    std::swap(loadedShells[static_cast<std::size_t>(nextShellIndex)], loadedShells[static_cast<std::size_t>(nextShellIndex + 1)]);
    // A swap changes the order but no counter, so the loaded-state event is not needed.
    PublishShellsLoaded();
    return true;
}

bool ShotGunState::TryInvertCurrentShell() {
    if (!HasCurrentShell()) return false;
    // A reference, so the assignments below change the stored sequence itself.
    ShotGunShellKind& current = loadedShells[static_cast<std::size_t>(nextShellIndex)];
    switch (current) {
        case ShotGunShellKind::Live:
        // The empowerment is lost here: inverting an EmpoweredLive shell twice gives a plain Live
        // one.
        case ShotGunShellKind::EmpoweredLive:
            current = ShotGunShellKind::Blank;
            loadedLiveShellCount = std::max(0, loadedLiveShellCount - 1);
            ++loadedBlankShellCount;
            break;
        case ShotGunShellKind::Blank:
            current = ShotGunShellKind::Live;
            loadedBlankShellCount = std::max(0, loadedBlankShellCount - 1);
            ++loadedLiveShellCount;
            break;
        default:
            // Leaves before the publishing below, so a refused inversion sends no event.
            return false;
    }
    PublishLoadedState();
    PublishShellsLoaded();
    return true;
}

std::string ShotGunState::GetLoadedShellSummary() const {
    return eng::Format("Live={0}, Blank={1}, Remaining={2}", loadedLiveShellCount, loadedBlankShellCount, RemainingShellCount());
}

void ShotGunState::HandleGameFlowStarted(const GameFlowStartedEvent&) { ClearLoaded(); }

void ShotGunState::HandleSwapCurrentAndNextShotGunShellRequested(const SwapCurrentAndNextShotGunShellRequestedEvent&) { TrySwapCurrentAndNextShell(); }

void ShotGunState::HandleInvertCurrentShotGunShellRequested(const InvertCurrentShotGunShellRequestedEvent&) { TryInvertCurrentShell(); }

void ShotGunState::PublishLoadedState() {
    GameEventBus::Publish(ShotGunLoadedStateChangedEvent(this, isLoaded, loadedLiveShellCount, loadedBlankShellCount));
}

void ShotGunState::PublishShellsLoaded() { GameEventBus::Publish(ShotGunShellsLoadedEvent(this, loadedShells)); }
