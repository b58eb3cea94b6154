// The state of a scene object as the driver reports it: name, path, tag,
// activation and world transform, plus the widget values and component
// names the object carries.
#pragma once

#include "app/driver/JsonValues.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace fl::app {

Json objectState(const GameObject& o);
// Its object's state plus "enabled".
Json componentState(const Component& c);

}  // namespace fl::app
