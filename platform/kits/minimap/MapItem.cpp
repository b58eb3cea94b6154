#include "platform/kits/minimap/MapItem.h"

#include "platform/engine/ClassBuilder.h"

using fl::kits::MapItem;

FL_CLASS(MapItem, "MapItem") {
  c.field("icon", &MapItem::icon).field("iconShown", &MapItem::iconShown).op("RemoveIconNow", &MapItem::RemoveIconNow);
}
