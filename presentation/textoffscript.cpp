/*
 * Waits in a routine, then deactivates the referenced object a single time.
 */
#include "presentation/textoffscript.h"

#include "platform/engine/ClassBuilder.h"

fl::Routine textoffscript::txtoff() {
  co_await fl::wait(kDelaySeconds);
  txt->setActive(false);
}

FL_CLASS(textoffscript, "textoffscript") { c.field("txt", &textoffscript::txt); }
