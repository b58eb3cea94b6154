#pragma once

// Background downloads for the game's main thread: start() hands an address to
// one worker thread that runs every transfer; the caller polls done() once a
// frame and reads the result. Nothing here blocks the frame except
// waitIdle(), which exists for automation.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WebSettings.h"

namespace fl::net {

namespace detail {
class WorkerWake;
}
struct Fetches;

// One download. The worker fills it in and then flips done(); everything
// else is fixed from that moment, so the main thread reads it without locks.
// Before done() the readers give empty values.
class Download {
 public:
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  const std::string& url() const { return url_; }
  bool done() const { return done_.load(std::memory_order_acquire); }
  // The transfer completed and the server answered with a status 200-299.
  bool ok() const { return done() && completed_ && status_ >= 200 && status_ <= 299; }
  // HTTP status of a completed transfer; 0 when no response or the transfer failed.
  long status() const { return done() ? status_ : 0; }
  // One line saying why ok() is false ("timed out after 5 s", "HTTP status
  // 404", "cancelled"); empty while running and on success.
  std::string_view error() const { return done() ? std::string_view(error_) : std::string_view(); }
  const std::string& text() const;
  const std::vector<std::uint8_t>& bytes() const;
  // Stops the transfer; done() turns true (error "cancelled") once the worker
  // has dropped it, normally within milliseconds. No effect once done.
  void cancel();

 private:
  friend class WebClient;
  friend struct Fetches;  // the browser's backend
  Download(std::string url, std::weak_ptr<detail::WorkerWake> wake);
  bool cancelRequested() const { return cancelRequested_.load(std::memory_order_acquire); }
  // Worker side: publish the outcome, exactly once.
  void finish(bool completed, long status, std::string error, std::string body);

  std::string url_;
  std::weak_ptr<detail::WorkerWake> wake_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelRequested_{false};
  bool completed_ = false;
  long status_ = 0;
  std::string error_;
  std::string body_;
  mutable std::once_flag bytesOnce_;
  mutable std::vector<std::uint8_t> bytes_;  // made from body_ when first asked for
};

class WebClient {
 public:
  explicit WebClient(WebSettings settings = {});
  // Cancels every transfer and joins the worker; returns promptly even when
  // a server is trickling a body.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a download. An address other than http(s) or a malformed one is
  // refused at once: the download is already done, status 0, with the reason,
  // and nothing touches the network. Dropping every reference to a running
  // download cancels it.
  std::shared_ptr<Download> start(std::string url);
  // Downloads started and not yet done.
  std::size_t inFlight() const;
  // Blocks until nothing is in flight; false when `timeoutSeconds` passed first.
  bool waitIdle(double timeoutSeconds);
  // Every address given to start(), refused ones included, in order.
  std::vector<std::string> startedUrls() const;
  const WebSettings& settings() const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace fl::net
