#pragma once

namespace eng {
class Engine;
}

// The game's one scene: the player's seat at the table, the enemy's chair across it, the shotgun,
// the notification screen, the screen panels and every game component, with their authored
// settings. Built in code; the same scene runs in the window and headless.
namespace TableScene {

inline constexpr const char* Name = "Table";

// Registers the scene and the start-up hooks the game needs (the bus is emptied and the screen
// locked to landscape before the first load; the run state made sure of after it).
void Register(eng::Engine& engine);

// Builds the scene into the current engine (called by the engine when the scene loads).
void Build();

}  // namespace TableScene
