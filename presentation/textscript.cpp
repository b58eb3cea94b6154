/*
 * Waits the configured time in a routine, then deactivates the picture before the panel around it.
 */
#include "presentation/textscript.h"

#include "platform/engine/ClassBuilder.h"

fl::Routine textscript::Textw8() {
  co_await fl::wait(timew8);
  txtimage->setActive(false);
  parent->setActive(false);
}

FL_CLASS(textscript, "textscript") {
  c.field("txtimage", &textscript::txtimage).field("timew8", &textscript::timew8).field("parent", &textscript::parent);
}
