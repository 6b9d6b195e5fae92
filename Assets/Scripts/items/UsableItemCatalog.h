#pragma once
#include <vector>

class GameGlobalManager;
class UsableItem;

// The items the shop sells, as templates: one per effect, each with its Chinese name and
// description, its price, a small model that dissolves when used up and a price label.
namespace UsableItemCatalog {

// Each template's root carries FocusableObject, InspectableItem and UsableItem; the model (with
// its DissolveAnimator) and the price label are children, so the item root stays after a use
// and is only hidden.
std::vector<UsableItem*> CreateTemplates();
// What the run state's shop may offer.
void ConfigureShop(GameGlobalManager& runState, const std::vector<UsableItem*>& templates);

}  // namespace UsableItemCatalog
