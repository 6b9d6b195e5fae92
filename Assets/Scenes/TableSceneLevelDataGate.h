#pragma once
// The table scene's guard against level data that cannot be played.

class BulletSpawner;
namespace eng {
class GameObject;
}

namespace TableScene {

// A gate over `spawner`'s data with its notice on the start screen, below the buttons.
void BuildLevelDataGate(eng::GameObject& startScreen, BulletSpawner& spawner);

}  // namespace TableScene
