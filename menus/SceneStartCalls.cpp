#include "menus/SceneStartCalls.h"

#include "platform/engine/ClassBuilder.h"

void SceneStartCalls::start() {
  // Guarded one by one, as a button press is: a failing call ends only itself.
  for (const fl::ButtonBinding& b : onStart) {
    fl::Component* target = b.target.get();
    if (!target) {
      engine().reportError(this, "start", "binding to " + b.op + " has no target");
      continue;
    }
    if (b.arg.isNull()) engine().runOperation(*target, b.op);
    else engine().runOperation(*target, b.op, std::span<const fl::Value>(&b.arg, 1));
  }
}

FL_CLASS(SceneStartCalls, "SceneStartCalls") { c.field("onStart", &SceneStartCalls::onStart); }
