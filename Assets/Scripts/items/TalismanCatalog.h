#pragma once
#include <vector>

#include "core/GameObject.h"

class GameGlobalManager;

// The charms of levels 1 to 5 in order, as templates, each with its own effect, Chinese name and
// description (the texts shown once it is unlocked), and its locked and unlocked looks.
namespace TalismanCatalog {

// Each template's root carries InspectableItem and Talisman, with the model as a child.
std::vector<eng::GameObject*> CreateTemplates();
// Places a copy of template i at spot i in the scene (missing spots are skipped) and makes it the
// talisman of level i + 1.
void PlaceLevelTalismans(GameGlobalManager& runState, const std::vector<eng::GameObject*>& templates,
                         const std::vector<eng::Transform*>& spots);

}  // namespace TalismanCatalog
