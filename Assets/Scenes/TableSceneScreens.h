#pragma once

// The table scene's screens of the state of play, built after the rest of the scene.
namespace TableScene {

// The shell row, the enemy's intents, the level label, the reward button and its choice panel,
// the refresh price, the nervous texts, the hover description's plate and the Chinese texts of
// the components built before.
void BuildScreens();

}  // namespace TableScene
