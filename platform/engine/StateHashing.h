// How engine values feed a StateHash, for a fingerprint of the game's state.
// A reference counts by what it refers to: handles differ from run to run,
// the names from the root to the object do not.
#pragma once

#include "platform/base/StateHash.h"

namespace fl {

class GameObject;
class Component;
struct Value;

void hashObject(StateHash& h, const GameObject* o);
// Its object, then its class's name.
void hashComponent(StateHash& h, const Component* c);
void hashValue(StateHash& h, const Value& v);

}  // namespace fl
