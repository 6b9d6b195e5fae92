/*
 * Marks an item as bought; nothing here takes that back.
 */
#include "UsableItem.h"

void UsableItem::MarkPurchased() { purchased = true; }
