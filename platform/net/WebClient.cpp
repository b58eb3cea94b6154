/*
 * Runs downloads on one worker thread that drives a curl multi handle. start() queues a download
 * under the mutex and wakes the worker; run() admits it, lets curl move data into its body through
 * onBody(), and hands the outcome to the download through publish(). The mutex guards the queue,
 * the list of addresses, the in-flight count and the stop flag, while the active transfers belong
 * to the worker alone. Other threads reach the multi handle only through WorkerWake, which is
 * detached after the worker is joined and before the handle is destroyed.
 */
#include "platform/net/WebClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/net/AddressCheck.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/WorkerWake.h"

namespace fl::net {

namespace detail {

// Lets a download wake the worker from any thread. The worker detaches it
// before it destroys its multi handle, so a download that outlives its client
// can still be cancelled harmlessly.
class WorkerWake {
 public:
  explicit WorkerWake(CURLM* multi) : multi_(multi) {}
  // The lock is held during the curl call so that detach() cannot return, and the handle be
  // destroyed, while a wake-up is under way.
  void wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
  }
  void detach() {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }

 private:
  std::mutex mutex_;
  CURLM* multi_;
};

void wakeWorker(WorkerWake& wake) { wake.wake(); }

}  // namespace detail

namespace {

// While transfers run, the worker also wakes on its own to notice downloads
// that nobody holds any more; idle, it sleeps until woken.
constexpr int kBusyPollMillis = 50;
// Only an upper bound: start() and the destructor wake the worker at once.
constexpr int kIdlePollMillis = 1000;

}  // namespace

struct WebClient::Worker {
  // One running download and what the worker keeps for it.
  struct Transfer {
    // download is declared before curl, so it is already set when curl's initialiser reads the
    // address from it.
    Transfer(std::shared_ptr<Download> d, const WebSettings& s)
        : download(std::move(d)), curl(download->url(), s), cap{s.maxBodyBytes} {}
    std::shared_ptr<Download> download;
    detail::CurlTransfer curl;
    detail::BodyCap cap;
    std::string body;
  };

  explicit Worker(WebSettings s)
      : settings(s),
        multi(curl_multi_init()),
        wake(std::make_shared<detail::WorkerWake>(multi)) {
    // Started in the body, when every member that run() uses has been initialised.
    if (multi) thread = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    // Ends a poll in progress, so that the join need not wait for its time-out.
    wake->wake();
    if (thread.joinable()) thread.join();
    wake->detach();
    if (multi) curl_multi_cleanup(multi);
  }

  void run();
  void admit(std::shared_ptr<Download> download);
  void dropCancelled();
  void collectFinished();
  void end(Transfer& transfer, bool completed, long status, std::string error, std::string body);
  void publish(Download& download, bool completed, long status, std::string error, std::string body);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

  const WebSettings settings;
  CURLM* const multi;  // null only when the library could not make one; no thread then
  const std::shared_ptr<detail::WorkerWake> wake;

  mutable std::mutex mutex;
  std::condition_variable idle;
  std::vector<std::shared_ptr<Download>> queued;
  std::vector<std::string> started;
  // Counts queued and active downloads: start() raises it, publish() lowers it once for each.
  std::size_t inFlight = 0;
  bool stopping = false;

  std::vector<std::unique_ptr<Transfer>> active;  // worker thread only
  std::thread thread;                             // runs on the members above
};

void WebClient::Worker::run() {
  std::vector<std::shared_ptr<Download>> incoming;
  for (;;) {
    {
      // The lock covers just the swap: admit() may call publish(), which takes the same mutex and
      // would deadlock if it were still held.
      std::lock_guard lock(mutex);
      if (stopping) break;
      incoming.swap(queued);
    }
    for (auto& download : incoming) admit(std::move(download));
    // The elements are moved-from null pointers by now, and the next swap would put them into
    // queued.
    incoming.clear();
    dropCancelled();
    int running = 0;
    curl_multi_perform(multi, &running);
    collectFinished();
    // Returns early on socket activity or a wake-up. curl remembers a wake-up sent before the poll
    // begins, so a download queued just after the swap is not left waiting.
    curl_multi_poll(multi, nullptr, 0, active.empty() ? kIdlePollMillis : kBusyPollMillis, nullptr);
  }
  {
    // Downloads queued since the last swap still need an outcome, or they would never turn done.
    std::lock_guard lock(mutex);
    incoming.swap(queued);
  }
  for (auto& download : incoming) publish(*download, false, 0, "cancelled", {});
  while (!active.empty()) end(*active.back(), false, 0, "cancelled", {});
}

void WebClient::Worker::admit(std::shared_ptr<Download> download) {
  // Published even though it never ran, because start() has already counted it.
  if (download->cancelRequested()) return publish(*download, false, 0, "cancelled", {});
  auto transfer = std::make_unique<Transfer>(std::move(download), settings);
  CURL* easy = transfer->curl.handle();
  CURLcode rc = transfer->curl.setupError();
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Lets collectFinished() get from a finished curl handle back to its Transfer.
  if (rc == CURLE_OK) rc = curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  // A declared length over the cap is refused before the body is read.
  if (rc == CURLE_OK)
    rc = curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
  if (rc != CURLE_OK)
    return publish(*transfer->download, false, 0, transfer->curl.failureText(rc, false), {});
  // Not in active yet, so the failure goes straight to publish(); end() expects a transfer that is
  // in the list.
  if (curl_multi_add_handle(multi, easy) != CURLM_OK)
    return publish(*transfer->download, false, 0, "could not start the transfer", {});
  active.push_back(std::move(transfer));
}

void WebClient::Worker::dropCancelled() {
  // Goes backwards because end() erases the current element; those that shift down have already
  // been visited.
  for (std::size_t i = active.size(); i-- > 0;) {
    Transfer& t = *active[i];
    // use_count() == 1: only this list holds it, so nobody can ask again.
    if (t.download->cancelRequested() || t.download.use_count() == 1) end(t, false, 0, "cancelled", {});
  }
}

void WebClient::Worker::collectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    const CURLcode code = msg->data.result;  // msg dies with the handle's removal
    char* user = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
    Transfer& t = *reinterpret_cast<Transfer*>(user);
    if (code != CURLE_OK) {
      end(t, false, 0, t.curl.failureText(code, t.cap.exceeded), {});
      continue;
    }
    const long status = t.curl.responseStatus();
    // A 404 is a completed transfer: it keeps its status and body, and carries "HTTP status 404"
    // as its error.
    std::string error = status >= 200 && status <= 299 ? "" : "HTTP status " + std::to_string(status);
    end(t, true, status, std::move(error), std::move(t.body));
  }
}

void WebClient::Worker::end(Transfer& transfer, bool completed, long status, std::string error,
                            std::string body) {
  // The handle leaves the multi handle before the erase below destroys the Transfer that owns it.
  // The reference `transfer` is dead after that erase, so callers must not touch it again.
  curl_multi_remove_handle(multi, transfer.curl.handle());
  publish(*transfer.download, completed, status, std::move(error), std::move(body));
  const auto it = std::find_if(active.begin(), active.end(), [&](auto& p) { return p.get() == &transfer; });
  active.erase(it);
}

void WebClient::Worker::publish(Download& download, bool completed, long status, std::string error,
                                std::string body) {
  // Finished before the count drops, so when waitIdle() sees 0, every counted download is already
  // done.
  download.finish(completed, status, std::move(error), std::move(body));
  std::lock_guard lock(mutex);
  if (--inFlight == 0) idle.notify_all();
}

std::size_t WebClient::Worker::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Bounds a body whose length was not declared. The error return makes curl abort the transfer,
  // and cap.exceeded then lets the failure text give the cause.
  if (!t.cap.admit(n)) return CURL_WRITEFUNC_ERROR;
  t.body.append(data, n);
  return n;
}

WebClient::WebClient(WebSettings settings) : worker_(std::make_unique<Worker>(settings)) {}

WebClient::~WebClient() = default;

std::shared_ptr<Download> WebClient::start(std::string url) {
  std::string refusal = refusalOf(url);
  if (refusal.empty() && !worker_->multi) refusal = "web client unavailable (transfer engine did not start)";
  // Uses new because the constructor is private, out of reach of make_shared. The address is
  // copied here, as it is moved into started below.
  std::shared_ptr<Download> download(new Download(url, worker_->wake));
  {
    std::lock_guard lock(worker_->mutex);
    worker_->started.push_back(std::move(url));
    if (refusal.empty()) {
      // Queued and counted under one lock; otherwise the worker could publish first and take the
      // unsigned count below 0.
      worker_->queued.push_back(download);
      ++worker_->inFlight;
    }
  }
  // A refused download was never counted, so it is finished directly, not through publish().
  if (refusal.empty())
    worker_->wake->wake();
  else
    download->finish(false, 0, std::move(refusal), {});
  return download;
}

std::size_t WebClient::inFlight() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->inFlight;
}

// A negative or NaN time-out counts as 0, which only reports whether the client is idle now;
// anything above 86400 seconds waits at most a day.
bool WebClient::waitIdle(double timeoutSeconds) {
  // Clamped so that a hostile or careless value cannot overflow the clock.
  const double seconds = std::clamp(timeoutSeconds > 0 ? timeoutSeconds : 0.0, 0.0, 86400.0);
  std::unique_lock lock(worker_->mutex);
  return worker_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return worker_->inFlight == 0; });
}

std::vector<std::string> WebClient::startedUrls() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->started;
}

// Needs no lock, since the worker's settings are const.
const WebSettings& WebClient::settings() const { return worker_->settings; }

}  // namespace fl::net
