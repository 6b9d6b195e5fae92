#pragma once
// Records of the run state: enemies and levels, health, deaths, gold, traits and the enemy's plan.
#include <cstdint>
#include <string>
#include <vector>

#include "bus/GameCharacter.h"
#include "bus/GameRecord.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "core/Transform.h"

class EnemyTraitController;

enum class EnemyTurnIntent : std::int32_t { ShootPlayer = 0, ShootSelf = 1 };

// The enemy's traits (owned by EnemyTraitController). There is no 0.
enum class EnemyTrait : std::int32_t {
    Regeneration = 1,
    Thief = 2,
    Greedy = 3,
    Demon = 4,
    Frenzy = 5,
    DoubleFaced = 6,
    Magician = 7,
};

const char* ToString(EnemyTurnIntent value);
const char* ToString(EnemyTrait value);

GAME_EVENT(EnemySpawnRequestedEvent,
           (int, Level),
           (eng::Ref<eng::Transform>, Parent));

GAME_EVENT(EnemySpawnedEvent,
           (int, Level),
           (eng::Ref<eng::GameObject>, Enemy));  // absent when no enemy template is configured for the level

GAME_EVENT(CharacterHealthChangedEvent,
           (GameCharacter, Character),
           (int, CurrentHealth),
           (int, MaxHealth),
           (int, Delta),                                 // new minus old; 0 when only the maximum changed or on announcement
           (std::string, CharacterName, std::string()));  // "Player", or the enemy's display name

GAME_EVENT(CharacterDiedEvent,
           (GameCharacter, Character),
           (bool, IsFirstDeath, true));

GAME_EVENT(PlayerGoldChangedEvent,
           (int, CurrentGold),
           (int, Delta));  // 0 when the state is only announced

GAME_EVENT(LevelProgressChangedEvent,
           (int, CurrentLevel),  // 1-based
           (int, CompletedLevelCount));

GAME_EVENT(EnemyTraitRemovedEvent,
           (eng::Ref<EnemyTraitController>, TraitController),
           (EnemyTrait, Trait));

GAME_EVENT(EnemyTurnIntentSequenceChangedEvent,
           (std::vector<EnemyTurnIntent>, Intents),  // a copy of the announced plan
           (int, NextIntentIndex));                  // equals the length when all are done

GAME_EVENT(EnemyTurnIntentSequenceExecutionChangedEvent, (bool, Active));
