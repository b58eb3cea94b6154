/*
 * Makes the two inline methods callable by name as operations.
 */
#include "menus/PanelSwitch.h"

#include "platform/engine/ClassBuilder.h"

FL_CLASS(PanelSwitch, "PanelSwitch") { c.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide); }
