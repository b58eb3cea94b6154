// Internal to platform/net: how a download tells its client's backend to
// look at it again (after cancel()). Each backend defines both.
#pragma once

namespace fl::net::detail {

class WorkerWake;
void wakeWorker(WorkerWake& wake);

}  // namespace fl::net::detail
