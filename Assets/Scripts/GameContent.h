#pragma once
#include <vector>

#include "core/GameObject.h"

class BulletSpawner;
class GameGlobalManager;

// The game's authored content that lives in code rather than data files: the shell and enemy
// templates and the run state's settings. The table scene calls these while it is built.
namespace GameContent {

inline constexpr const char* LevelBulletSpawnConfigFile = "LevelBulletSpawnConfig.json";
inline constexpr const char* LevelRewardConfigFile = "LevelRewardConfig.json";
inline constexpr int LevelCount = 5;

// One template per shell kind, named as the level data names them ("LiveShell", "BlankShell",
// "EmpoweredLiveShell", "HealingShell", "ElectricShell"), each carrying its shell identity.
void CreateShellTemplates();
// The enemies of levels 1 to 5 in order, each with its own trait settings.
std::vector<eng::GameObject*> CreateEnemyTemplates();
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

}  // namespace GameContent
