#pragma once
#include <string>

#include "model/Model.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The authored models of the table scene (Assets/Models, made by tools/art): loading them and
// dressing the scene's objects with them. The scene's structure stays in TableScene.cpp.
namespace TableSceneArt {

// A model of Assets/Models by file name ("Shotgun.glb").
eng::Model* LoadModel(const std::string& file, const eng::ModelLoadOptions& options = {});

// The room, the table (returned: the scene gives it its collider) and the enemy's chair.
eng::GameObject* BuildRoom();

}  // namespace TableSceneArt
