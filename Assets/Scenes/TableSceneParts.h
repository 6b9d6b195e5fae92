#pragma once

namespace eng {
class GameObject;
}

// Pieces of the table scene built in their own files, each called once from TableScene::Build.
namespace TableScene {

// The height of the table's top, where everything on it stands.
inline constexpr float TableTop = 0.76f;

// The player's look and walk: the look turns only on its gesture, the walk stays in the room.
void ConfigureCameraControls(eng::GameObject& camera);

}  // namespace TableScene
