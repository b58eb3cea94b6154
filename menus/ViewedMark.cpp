/*
 * Copies the gun's own active flag to the mark every frame.
 */
#include "menus/ViewedMark.h"

#include "platform/engine/ClassBuilder.h"

FL_CLASS(ViewedMark, "ViewedMark") { c.field("gun", &ViewedMark::gun).field("mark", &ViewedMark::mark); }

void ViewedMark::update() { mark->setActive(gun->activeSelf()); }
