#include "GameContent.h"

#include <string>

#include "BulletSpawner.h"
#include "EnemyTraitController.h"
#include "GameGlobalManager.h"
#include "LevelDataLoader.h"
#include "ShotGunShellKind.h"
#include "core/Engine.h"

namespace {

using Trait = EnemyTrait;

struct EnemyContent {
    const char* templateName;
    const char* displayName;
    int maxHealth;
    int traitCount;
    std::vector<Trait> guaranteedTraits;
    std::vector<Trait> traitPool;
};

// Each enemy is tougher than the last and brings a harder trait set. The first has none, so the
// traits are met on the second level, where the tutorial introduces them.
const std::vector<EnemyContent>& Enemies() {
    static const std::vector<EnemyContent> enemies{
        {"Enemy_Gatekeeper", "守门人", 2, 0, {}, {}},
        {"Enemy_Magician", "魔术师", 3, 1, {Trait::Magician}, {}},
        {"Enemy_Merchant", "贪婪商人", 4, 2, {Trait::Greedy}, {Trait::Thief, Trait::Regeneration}},
        {"Enemy_DemonPriest", "恶魔祭司", 5, 2, {Trait::Demon}, {Trait::Frenzy, Trait::Regeneration, Trait::Magician}},
        // Frenzy is in the pool but can never join DoubleFaced.
        {"Enemy_TwoFaced", "双面人", 6, 3, {Trait::DoubleFaced},
         {Trait::Frenzy, Trait::Thief, Trait::Regeneration, Trait::Demon, Trait::Magician}},
    };
    return enemies;
}

}  // namespace

void GameContent::CreateShellTemplates() {
    for (int value = 0; value <= static_cast<int>(ShotGunShellKind::Electric); ++value) {
        const auto kind = static_cast<ShotGunShellKind>(value);
        eng::GameObject* shell = eng::CreateTemplate(std::string(ToString(kind)) + "Shell");
        shell->AddComponent<ShotGunShellIdentity>()->shellKind = kind;
    }
}

std::vector<eng::GameObject*> GameContent::CreateEnemyTemplates() {
    std::vector<eng::GameObject*> templates;
    for (const EnemyContent& content : Enemies()) {
        eng::GameObject* enemy = eng::CreateTemplate(content.templateName);
        auto* traits = enemy->AddComponent<EnemyTraitController>();
        traits->traitCount = content.traitCount;
        traits->guaranteedTraits = content.guaranteedTraits;
        traits->traitPool = content.traitPool;
        templates.push_back(enemy);
    }
    return templates;
}

void GameContent::ConfigureRunState(GameGlobalManager& runState, const std::vector<eng::GameObject*>& enemyTemplates) {
    runState.playerMaxHealth = 3;
    runState.initialPlayerGold = 3;
    runState.maxEnemyTurnIntentCount = GameGlobalManager::MaxEnemyTurnIntentCount;
    runState.defaultEnemyName = "敌人";
    runState.levelEnemyTemplates.clear();
    const std::vector<EnemyContent>& enemies = Enemies();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        LevelEnemyTemplateEntry entry;
        entry.level = static_cast<int>(i) + 1;
        if (i < enemyTemplates.size()) entry.enemyTemplate = enemyTemplates[i];
        entry.enemyName = enemies[i].displayName;
        entry.maxHealth = enemies[i].maxHealth;
        runState.levelEnemyTemplates.push_back(entry);
    }
    runState.defaultEnemyTemplate = enemyTemplates.empty() ? nullptr : enemyTemplates.front();
    runState.levelRewardConfig = LevelDataLoader::LoadRewardConfig(LevelRewardConfigFile);
}

void GameContent::ConfigureBulletSpawner(BulletSpawner& spawner) {
    spawner.levelConfig = LevelDataLoader::LoadBulletSpawnConfig(LevelBulletSpawnConfigFile);
}
