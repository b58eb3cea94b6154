/*
 * Asks the store once, so a later win shows at the next scene start.
 */
#include "menus/WonMark.h"

#include "core/WonLevels.h"
#include "platform/engine/ClassBuilder.h"

FL_CLASS(WonMark, "WonMark") { c.field("level", &WonMark::level).field("mark", &WonMark::mark); }

void WonMark::start() { mark->setActive(wonLevels::won(store(), level)); }
