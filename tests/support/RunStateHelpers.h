/*
 * Builds a run state or a talisman on a new game object, publishes health changes, and spells out
 * the JSON expected for health, death, gold and hit records. The JSON builders follow the format
 * EventLog writes: the type first, then the fields in a fixed order, so a test can compare whole
 * strings.
 */
#pragma once
// Builders for run-state tests: components configured before they wake, as a scene authors them,
// and the JSON of the records they publish.
#include <string>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "run/GameGlobalManager.h"
#include "items/Talisman.h"
#include "core/Engine.h"

template <class Configure>
GameGlobalManager* CreateRunState(Configure configure) {
    eng::GameObject* go = eng::CreateGameObject("RunState");
    // The object stays inactive until configure has run; otherwise the component could wake with
    // its default values.
    go->SetActive(false);
    auto* runState = go->AddComponent<GameGlobalManager>();
    configure(*runState);
    go->SetActive(true);
    return runState;
}

inline GameGlobalManager* CreateRunState() {
    return CreateRunState([](GameGlobalManager&) {});
}

inline Talisman* CreateTalisman(const std::string& name, Talisman::TalismanEffect effect, bool unlocked = true) {
    // Unlike the run state, a talisman is added to an object that was not deactivated first, so
    // its effect and unlocked state are set only after AddComponent returns.
    auto* talisman = eng::CreateGameObject(name)->AddComponent<Talisman>();
    talisman->effect = effect;
    talisman->SetUnlocked(unlocked);
    return talisman;
}

// The names are pasted in without escaping, so they must not contain quotes or backslashes.
inline std::string HealthJson(const std::string& character, int current, int max, int delta, const std::string& name) {
    return R"({"type":"CharacterHealthChangedEvent","Character":")" + character + R"(","CurrentHealth":)" +
           std::to_string(current) + R"(,"MaxHealth":)" + std::to_string(max) + R"(,"Delta":)" + std::to_string(delta) +
           R"(,"CharacterName":")" + name + R"("})";
}

inline void PublishHealth(GameCharacter character, int current, int max, int delta, const std::string& name = "") {
    GameEventBus::Publish(CharacterHealthChangedEvent(character, current, max, delta, name));
}

inline std::string DiedJson(const std::string& character, bool isFirstDeath) {
    return R"({"type":"CharacterDiedEvent","Character":")" + character + R"(","IsFirstDeath":)" +
           (isFirstDeath ? "true" : "false") + "}";
}

// GoldJson(5, -2) gives {"type":"PlayerGoldChangedEvent","CurrentGold":5,"Delta":-2}.
inline std::string GoldJson(int gold, int delta) {
    return R"({"type":"PlayerGoldChangedEvent","CurrentGold":)" + std::to_string(gold) + R"(,"Delta":)" +
           std::to_string(delta) + "}";
}

inline std::string HitJson(const char* type, const std::string& kind, const std::string& context, const std::string& target,
                           int damage) {
    return std::string(R"({"type":")") + type + R"(","ShellKind":")" + kind + R"(","FireContext":")" + context +
           R"(","Target":")" + target + R"(","Damage":)" + std::to_string(damage) + "}";
}
