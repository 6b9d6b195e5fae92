#include "TableSceneArt.h"

#include "core/Engine.h"

#ifndef SHELLGAME_ASSETS_DIR
#define SHELLGAME_ASSETS_DIR "Assets"
#endif

namespace TableSceneArt {

eng::Model* LoadModel(const std::string& file, const eng::ModelLoadOptions& options) {
    std::string path = SHELLGAME_ASSETS_DIR;
    path.append("/Models/").append(file);
    return eng::Model::Load(path, options);
}

eng::GameObject* BuildRoom() {
    eng::Model* room = LoadModel("TableRoom.glb");
    room->InstantiateNode("Room");
    room->InstantiateNode("EnemyChair");
    return room->InstantiateNode("Table");
}

}  // namespace TableSceneArt
