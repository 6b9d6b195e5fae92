#pragma once
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/GameObject.h"

// Owns the shells loaded in the shotgun: their order, which one fires next, and how many live and
// blank shells are still inside. Every change is published.
class ShotGunState : public eng::ComponentBase<ShotGunState> {
public:
    bool IsLoaded() const { return isLoaded; }
    int LoadedLiveShellCount() const { return loadedLiveShellCount; }
    int LoadedBlankShellCount() const { return loadedBlankShellCount; }
    // Fired shells included.
    int LoadedShellCount() const { return static_cast<int>(loadedShells.size()); }
    int RemainingShellCount() const;

    // Replaces the loaded sequence; index 0 fires first.
    void LoadShells(const std::vector<ShotGunShellKind>* shellKinds);
    void LoadShells(const std::vector<ShotGunShellKind>& shellKinds) { LoadShells(&shellKinds); }
    void ClearLoaded();
    // One live shell, nothing else.
    void MarkLoaded();
    // Publishes the loaded state on every call, also when it did not change.
    void SetLoaded(bool loaded);
    // Takes the current shell out; Blank (index -1) when none is left.
    ShotGunShellKind ConsumeNextShell(int& shellIndex, int& shellCount);
    ShotGunShellKind ConsumeNextShell();
    bool TryPeekNextShell(ShotGunShellKind& kind) const;
    bool TrySwapCurrentAndNextShell();
    // Live and EmpoweredLive become Blank, Blank becomes Live; Healing and Electric are refused.
    bool TryInvertCurrentShell();
    std::string GetLoadedShellSummary() const;
    static ShotGunShellKind InvertShellKind(ShotGunShellKind kind) { return ShotGunShellRules::Invert(kind); }

    void HandleGameFlowStarted(const GameFlowStartedEvent&);
    void HandleSwapCurrentAndNextShotGunShellRequested(const SwapCurrentAndNextShotGunShellRequestedEvent&);
    void HandleInvertCurrentShotGunShellRequested(const InvertCurrentShotGunShellRequestedEvent&);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasCurrentShell() const { return nextShellIndex >= 0 && nextShellIndex < LoadedShellCount(); }
    void PublishLoadedState();
    void PublishShellsLoaded();

    std::vector<ShotGunShellKind> loadedShells;
    int nextShellIndex = 0;
    bool isLoaded = false;
    int loadedLiveShellCount = 0;
    int loadedBlankShellCount = 0;

    EventSubscription gameFlowStartedSubscription;
    EventSubscription swapCurrentAndNextShotGunShellRequestedSubscription;
    EventSubscription invertCurrentShotGunShellRequestedSubscription;
};
