// WebClient in the browser: every download is one fetch() of the page
// (BrowserFetch.h), aborted by cancel() and by the total time-out. The page
// runs one thread, so the answers land between frames and nothing here locks.
#include <map>
#include <utility>

#include "platform/net/AddressCheck.h"
#include "platform/net/WebClient.h"
#include "platform/net/WorkerWake.h"
#include "platform/net/fetch/BrowserFetch.h"

namespace fl::net {

struct Fetches;

namespace detail {

// Cancelling a download aborts its fetch at once.
class WorkerWake {
 public:
  explicit WorkerWake(Fetches* fetches) : fetches_(fetches) {}
  void detach() { fetches_ = nullptr; }
  Fetches* fetches() const { return fetches_; }

 private:
  Fetches* fetches_;
};

}  // namespace detail

// The client's downloads in flight, by fetch id.
struct Fetches {
  explicit Fetches(WebSettings s) : settings(s), wake(std::make_shared<detail::WorkerWake>(this)) {}
  ~Fetches() {
    wake->detach();
    for (auto& [id, download] : running) {
      detail::abortFetch(id);
      download->finish(false, 0, "cancelled", {});
    }
  }

  // Downloads nobody holds any more, or asked to cancel, are dropped.
  void dropCancelled() {
    for (auto it = running.begin(); it != running.end();) {
      if (it->second->cancelRequested() || it->second.use_count() == 1) {
        detail::abortFetch(it->first);
        it->second->finish(false, 0, "cancelled", {});
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }

  void answer(int id, detail::FetchAnswer a) {
    auto it = running.find(id);
    if (it == running.end()) return;
    std::shared_ptr<Download> download = std::move(it->second);
    running.erase(it);
    download->finish(a.completed, a.status, std::move(a.error), std::move(a.body));
  }

  void refuse(Download& download, std::string why) { download.finish(false, 0, std::move(why), {}); }

  const WebSettings settings;
  const std::shared_ptr<detail::WorkerWake> wake;
  std::map<int, std::shared_ptr<Download>> running;
  std::vector<std::string> started;
};

struct WebClient::Worker : Fetches {
  using Fetches::Fetches;
};

namespace detail {
void wakeWorker(WorkerWake& wake) {
  if (wake.fetches()) wake.fetches()->dropCancelled();
}
}  // namespace detail

WebClient::WebClient(WebSettings settings) : worker_(std::make_unique<Worker>(settings)) {}

WebClient::~WebClient() = default;

std::shared_ptr<Download> WebClient::start(std::string url) {
  worker_->dropCancelled();
  std::shared_ptr<Download> download(new Download(url, worker_->wake));
  worker_->started.push_back(url);
  if (std::string refusal = refusalOf(url); !refusal.empty()) {
    worker_->refuse(*download, std::move(refusal));
    return download;
  }
  detail::FetchRequest request{url, worker_->settings.totalTimeoutSeconds, worker_->settings.maxBodyBytes};
  // A client that goes aborts its fetches, so `fetches` outlives every answer.
  Fetches* fetches = worker_.get();
  const int id = detail::startFetch(request, [fetches](int answered, detail::FetchAnswer a) {
    fetches->answer(answered, std::move(a));
  });
  worker_->running.emplace(id, download);
  return download;
}

std::size_t WebClient::inFlight() const {
  worker_->dropCancelled();
  return worker_->running.size();
}

// The page cannot wait: answers arrive only between frames.
bool WebClient::waitIdle(double) { return inFlight() == 0; }

std::vector<std::string> WebClient::startedUrls() const { return worker_->started; }

const WebSettings& WebClient::settings() const { return worker_->settings; }

}  // namespace fl::net
