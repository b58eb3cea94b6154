/*
 * Waits the given seconds in a routine begun at start, then destroys the object; a negative or
 * non-finite time begins none.
 */
#include "platform/kits/shooter/Lifetime.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

void Lifetime::start() {
  if (std::isfinite(seconds) && seconds >= 0) startRoutine("expire", expire());
}

Routine Lifetime::expire() {
  co_await wait(seconds);
  destroy(self());
}

}  // namespace fl::kits

using fl::kits::Lifetime;

FL_CLASS(Lifetime, "Lifetime") { c.field("seconds", &Lifetime::seconds); }
