/*
 * Registers Probe by name, so scene text can set its label and bound events can call its two
 * operations.
 */
#include "tests/platform/engine/Probe.h"

#include "platform/engine/ClassBuilder.h"

using fl::test::Probe;

FL_CLASS(Probe, "Probe") {
  c.field("label", &Probe::label).op("ping", &Probe::ping).op("pingWith", &Probe::pingWith);
}
