// The download handle, the same for every web backend: the backend fills it
// in once and flips done(); see WebClient.h.
#include "platform/net/WebClient.h"
#include "platform/net/WorkerWake.h"

namespace fl::net {

namespace {
const std::string kNoText;
const std::vector<std::uint8_t> kNoBytes;
}  // namespace

Download::Download(std::string url, std::weak_ptr<detail::WorkerWake> wake)
    : url_(std::move(url)), wake_(std::move(wake)) {}

const std::string& Download::text() const { return done() ? body_ : kNoText; }

const std::vector<std::uint8_t>& Download::bytes() const {
  if (!done()) return kNoBytes;
  std::call_once(bytesOnce_, [this] { bytes_.assign(body_.begin(), body_.end()); });
  return bytes_;
}

void Download::cancel() {
  if (done()) return;
  cancelRequested_.store(true, std::memory_order_release);
  if (auto wake = wake_.lock()) detail::wakeWorker(*wake);
}

void Download::finish(bool completed, long status, std::string error, std::string body) {
  completed_ = completed;
  status_ = status;
  error_ = std::move(error);
  body_ = std::move(body);
  done_.store(true, std::memory_order_release);
}

}  // namespace fl::net
