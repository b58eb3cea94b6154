/*
 * Registers the names of the MapIcon values, and MapItem's fields and RemoveIconNow operation,
 * with the engine's class system.
 */
#include "platform/kits/minimap/MapItem.h"

#include "platform/engine/ClassBuilder.h"

FL_ENUM_NAMES(fl::kits::MapIcon, "Enemy", "Objective", "Pickup", "Vehicle", "Other");

using fl::kits::MapItem;

FL_CLASS(MapItem, "MapItem") {
  c.field("icon", &MapItem::icon)
      .field("kind", &MapItem::kind)
      .field("iconShown", &MapItem::iconShown)
      .op("RemoveIconNow", &MapItem::RemoveIconNow);
}
