#pragma once
#include <string>
#include <vector>

#include "model/Model.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class UsableItem;

// The authored models of the table scene (Assets/Models, made by tools/art): loading them and
// dressing the scene's objects with them. The scene's structure stays in TableScene.cpp.
namespace TableSceneArt {

// A model of Assets/Models by file name ("ShotGun.glb").
eng::Model* LoadModel(const std::string& file, const eng::ModelLoadOptions& options = {});

// The room, the table (returned: the scene gives it its collider) and the enemy's chair.
eng::GameObject* BuildRoom();

// One warm lamp low over the table (its key light casts the shadow), a faint cool fill so the
// walls stay visible, and a rim behind the enemy.
void BuildLights();

// The points of the shotgun the effects come from.
struct ShotGunPoints {
    eng::Transform* muzzle = nullptr;
    eng::Transform* ejectPort = nullptr;
};
// Gives the scene's "ShotGun" its look and its parts (the pump "ShotGun_BarrelGuard" with the bolt).
ShotGunPoints DressShotGun(eng::GameObject& shotGun);

// The shot's flash and smoke, inactive until a shot plays it, leaving the muzzle along its +z.
eng::GameObject* MakeMuzzleEffect(const std::string& name, eng::Transform& muzzle);

// The shell templates the level data names ("LiveShell", ...), standing upright on their base.
void CreateShellTemplates();
// One spent casing template per shell kind, in kind order.
std::vector<eng::GameObject*> CreateCasingTemplates();
// Gives each enemy template ("Enemy_<Name>") its own body, head and table props, and its Idle, Hit
// and Die motions from the model (the built-in ones where the model has none).
void DressEnemies(const std::vector<eng::GameObject*>& enemies);

// Gives a scene prop the look of a node of Props.glb ("ShopRefreshButton", "Telephone", ...).
void DressProp(const std::string& node, eng::GameObject& prop);
// The frame and easel the notification screen stands in, at the screen's pose.
eng::GameObject* PlaceHealthBoard(const eng::Transform& screen);

// The usable items' and the charms' models ("Model" under each template), passed through.
std::vector<UsableItem*> DressItems(std::vector<UsableItem*> items);
std::vector<eng::GameObject*> DressTalismans(std::vector<eng::GameObject*> talismans);

// The trait props' models, on the templates themselves, passed through.
std::vector<eng::GameObject*> DressTraitVisuals(std::vector<eng::GameObject*> traitVisuals);

// The hollow ammo box with its hinged "Cover" (dissolving materials), as a template.
eng::GameObject* CreateAmmoBoxTemplate();

}  // namespace TableSceneArt
