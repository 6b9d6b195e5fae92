#pragma once

// The scene the window shows until the game's table scene exists: a table with props under the
// game's warm, dim lights and a lamp, a spinning outlined charm, a dissolving ball, a shotgun
// firing muzzle flashes and smoke with a shot's sound now and then, and a Chinese label.
namespace sandbox {

inline constexpr const char* SceneName = "Sandbox";

// Registers the scene with the current engine.
void RegisterScene();
// Builds the scene's objects into the current engine (what loading the scene runs).
void Build();

}  // namespace sandbox
