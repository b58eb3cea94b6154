/*
 * Hands the registered binding list to the engine's binding runner at scene start.
 */
#include "menus/SceneStartCalls.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"

void SceneStartCalls::start() { fl::runBindings(*this, onStart, "start"); }

FL_CLASS(SceneStartCalls, "SceneStartCalls") { c.field("onStart", &SceneStartCalls::onStart); }
