#pragma once
#include <vector>

#include "core/GameObject.h"

class BulletSpawner;
class EnemyTraitVisualSpawner;
class GameGlobalManager;
namespace eng {
class AnimatorController;
}

// The game's authored content that lives in code rather than data files: the shell, enemy and
// trait visual templates and the settings of the components that use them. The table scene calls these while it is built.
namespace GameContent {

inline constexpr const char* LevelBulletSpawnConfigFile = "LevelBulletSpawnConfig.json";
inline constexpr const char* LevelRewardConfigFile = "LevelRewardConfig.json";
inline constexpr int LevelCount = 5;

// One template per shell kind, named as the level data names them ("LiveShell", "BlankShell",
// "EmpoweredLiveShell", "HealingShell", "ElectricShell"), each carrying its shell identity.
void CreateShellTemplates();
// The enemies of levels 1 to 5 in order, each with its own trait settings and the body below.
std::vector<eng::GameObject*> CreateEnemyTemplates();

// The enemy's body, moved by its animator: the torso (pivot at the hips) with the head on it.
inline constexpr const char* EnemyBodyName = "EnemyBody";
inline constexpr const char* EnemyHeadName = "EnemyHead";
// The states "Idle" (looping), "Hit" and "Die", each moving the torso and the head.
eng::AnimatorController* CreateEnemyAnimatorController();
// Gives an enemy the body, an animator playing `controller`, and the hit and death reactions.
void AddEnemyAnimation(eng::GameObject& enemy, eng::AnimatorController& controller);
// Enemies per level with their names and health, the starting numbers and the victory gold.
void ConfigureRunState(GameGlobalManager& runState, const std::vector<eng::GameObject*>& enemyTemplates);
// The level shell sets; the shell templates must exist first.
void ConfigureBulletSpawner(BulletSpawner& spawner);
// The table's notification screen, a world-space canvas 960 by 540 units at a thousandth of a
// unit each: "Info" (the message, the gold won, the victory lines), "PlayerHpInfo" and
// "EnemyHpInfo", each with "Name", "HealthText" and "HpIcons" holding the hidden heart template.
eng::GameObject* CreateNotificationScreenTemplate();
// The overlay of pointing and focusing, a screen canvas: "ItemName" and "ItemDescription" at the
// top, and at the bottom the focus buttons, each with a switchable outline: the load button
// "LoadBtn", "UseBtn", "PurchaseBtn", and "ShootSelection" holding "ShootPlayerBtn" and
// "ShootEnemyBtn". Its InteractionUIController knows the load button; it finds the rest by name.
eng::GameObject* CreateInteractionPanelTemplate();
// One small prop per enemy trait, in trait order (Regeneration first), hovered for the trait's
// name and what it does; each stands on its own origin with its front towards -z: a vial, a
// purse, a padlock, a horned skull, a drop of fire, a two-sided coin, a top hat.
std::vector<eng::GameObject*> CreateTraitVisualTemplates();
// One entry per trait visual template, at the spawn point's own pose.
void ConfigureTraitVisualSpawner(EnemyTraitVisualSpawner& spawner, const std::vector<eng::GameObject*>& traitVisualTemplates);
// The player's hit blackout: a screen-covering canvas drawn over the 3D view and every other
// screen, whose controller makes its black overlay.
inline constexpr int PlayerHitScreenSortingOrder = 100;
eng::GameObject* CreatePlayerHitScreenEffect();

}  // namespace GameContent
