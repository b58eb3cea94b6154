#include "gameplay/Bindings.h"

#include <span>
#include <string>

#include "platform/engine/Engine.h"

namespace bindings {

void run(const fl::Component& caller, const std::vector<fl::ButtonBinding>& list, std::string_view callback) {
  fl::Engine& engine = caller.engine();
  // A copy: a call may change the list's owner (or switch it off).
  const std::vector<fl::ButtonBinding> calls = list;
  for (const fl::ButtonBinding& b : calls) {
    fl::Component* target = b.target.get();
    if (!target) {
      engine.reportError(&caller, callback, "binding to " + b.op + " has no target");
      continue;
    }
    if (b.arg.isNull())
      engine.runOperation(*target, b.op);
    else
      engine.runOperation(*target, b.op, std::span<const fl::Value>(&b.arg, 1));
  }
}

}  // namespace bindings
