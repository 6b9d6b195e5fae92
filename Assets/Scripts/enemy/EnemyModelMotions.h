#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng {
class GameObject;
class Model;
}  // namespace eng

// The enemy's motions authored in its model: for each state of its animator ("Idle", "Hit",
// "Die") the file's clip "<enemy name>_<state>", moved from the model's node names onto the
// objects the game animates. A state the file has no clip for keeps the clip it had.
namespace EnemyModelMotions {

// Model node name, and the name of the enemy's object it moves.
using PartNames = std::vector<std::pair<std::string, std::string>>;

// Gives the animator on `enemy` a controller of its own playing the model's clips, each under the
// name of the clip it replaces (the hit reaction finds its clip by the state's name). Clips the
// file lacks are named in one warning and the state keeps its own. A file that did not load
// changes nothing (its load has said so). True when every state plays the model's clip.
bool Apply(eng::GameObject& enemy, const eng::Model& model, const PartNames& parts);

}  // namespace EnemyModelMotions
