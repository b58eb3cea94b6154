// The driver on a pair of streams: commands in, one answer line each out,
// flushed at once so a script can wait for it.
#pragma once

#include <istream>
#include <ostream>

#include "app/driver/DriverSession.h"

namespace fl::app {

// Reads until end of input, a quit command or a failed write.
void runDriverLoop(DriverSession& session, std::istream& in, std::ostream& out);

}  // namespace fl::app
