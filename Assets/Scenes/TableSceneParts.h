#pragma once

namespace eng {
class GameObject;
}

// Pieces of the table scene built in their own files, each called once from TableScene::Build.
namespace TableScene {

// The player's look and walk: the look turns only on its gesture, the walk stays in the room.
void ConfigureCameraControls(eng::GameObject& camera);

}  // namespace TableScene
