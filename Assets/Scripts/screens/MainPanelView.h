#pragma once
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "core/GameObject.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// The in-game panel that shows the player's gold. The game flow shows and hides its object.
class MainPanelView : public eng::ComponentBase<MainPanelView> {
public:
    eng::Ref<eng::Text> goldText;  // default: the first text below this object
    std::string goldTextFormat = "{0}";
    std::vector<eng::Ref<eng::Button>> menuButtons;

    const std::vector<eng::Ref<eng::Button>>& MenuButtons() const { return menuButtons; }
    void SetGold(int gold);
    void SetMenuButtonsInteractable(bool interactable);

    void HandlePlayerGoldChanged(const PlayerGoldChangedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    EventSubscription playerGoldChangedSubscription;
};
