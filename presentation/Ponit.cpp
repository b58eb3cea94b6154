/*
 * Registers the marker class and exposes its flag by name.
 */
#include "presentation/Ponit.h"

#include "platform/engine/ClassBuilder.h"

FL_CLASS(Ponit, "Ponit") { c.field("Assigned", &Ponit::Assigned); }
