#pragma once
#include <string>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"

namespace eng {
class Text;
}

// A label telling which level of the run the player is on.
class LevelProgressText : public eng::ComponentBase<LevelProgressText> {
public:
    // Authored settings.
    eng::Ref<eng::Text> text;  // the one on the same object when empty
    std::string format = "Level {0}/{1}";  // {0}: the current level, {1}: the levels of a run
    int levelCount = 5;

    void SetLevel(int level);

    void HandleLevelProgressChanged(const LevelProgressChangedEvent& event) { SetLevel(event.CurrentLevel); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { levelProgressChangedSubscription.Dispose(); }

private:
    EventSubscription levelProgressChangedSubscription;
};
