#pragma once
#include "core/GameObject.h"

// An item on the table: sold in the shop, kept in the inventory, used for its effects. So far only
// the component itself exists, so that use requests can name an item; its settings, effects and
// consumption come with the items work.
class UsableItem : public eng::ComponentBase<UsableItem> {};
