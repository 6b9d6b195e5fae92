#pragma once
#include <optional>

#include "core/GameObject.h"
#include "data/LevelDataCheck.h"

class BulletSpawner;
namespace eng {
class Text;
}

// Keeps a run from starting when the level shell data cannot be played: it checks the bullet
// spawner's data once, logs the problem and shows it on the start screen; the game flow asks it
// before starting a run.
class LevelDataGate : public eng::ComponentBase<LevelDataGate> {
public:
    eng::Ref<BulletSpawner> bulletSpawner;
    int levelCount = 5;                 // the levels of one run
    eng::Ref<eng::Text> noticeText;     // hidden until there is a problem to show

    // The problem found (checked on first use), or null when every level can be played.
    const LevelDataCheck::Problem* Problem();
    // False when the scene's gate found a problem; true without a gate.
    static bool AllowsRunStart();

protected:
    void Start() override;

private:
    bool checked = false;
    std::optional<LevelDataCheck::Problem> problem;
};
