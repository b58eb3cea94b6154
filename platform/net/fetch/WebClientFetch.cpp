// WebClient in the browser: every download is one call of the page's
// fetch(), read as a stream so the body cap stops it while it arrives, with
// an AbortController for cancel() and the total time-out. The page runs one
// thread, so the callbacks land between frames and nothing here locks.
#include <emscripten/emscripten.h>

#include <map>

#include "platform/net/AddressCheck.h"
#include "platform/net/WebClient.h"
#include "platform/net/WorkerWake.h"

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

namespace {

// Starts fetch number `id`; the page calls fl_fetch_done(id, ...) exactly
// once, unless fl_fetch_abort(id) came first.
EM_JS(void, fl_fetch_start, (int id, const char* url, double timeoutMs, double cap), {
  const done = (completed, status, error, bytes) => {
    const n = bytes ? bytes.length : 0;
    const body = _malloc(Math.max(n, 1));
    if (n) HEAPU8.set(bytes, body);
    const length = lengthBytesUTF8(error) + 1;
    const text = _malloc(length);
    stringToUTF8(error, text, length);
    _fl_fetch_done(id, completed, status, text, body, n);
    _free(text);
    _free(body);
  };
  const control = new AbortController();
  let why = "cancelled";
  const timer = setTimeout(() => {
    why = "timed out after " + (timeoutMs / 1000) + " s";
    control.abort();
  }, timeoutMs);
  Module.flFetches = Module.flFetches || new Map();
  Module.flFetches.set(id, control);
  const finish = (completed, status, error, bytes) => {
    clearTimeout(timer);
    if (!Module.flFetches.delete(id)) return;
    done(completed, status, error, bytes);
  };
  const capText = "body over the " + cap + "-byte cap";
  fetch(UTF8ToString(url), {signal: control.signal, redirect: "follow", credentials: "omit"})
    .then(async (response) => {
      const declared = Number(response.headers.get("Content-Length"));
      if (declared > cap) {
        control.abort();
        return finish(false, 0, capText, null);
      }
      const reader = response.body ? response.body.getReader() : null;
      const parts = [];
      let size = 0;
      while (reader) {
        const {done: end, value} = await reader.read();
        if (end) break;
        size += value.length;
        if (size > cap) {
          control.abort();
          return finish(false, 0, capText, null);
        }
        parts.push(value);
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      const ok = response.status >= 200 && response.status <= 299;
      finish(true, response.status, ok ? "" : "HTTP status " + response.status, bytes);
    })
    .catch(() => {
      // The browser tells a refused connection, a missing CORS header and a
      // dropped network apart to nobody: one text covers them.
      finish(false, 0, control.signal.aborted ? why : "the request failed (no network, or the host sends no CORS headers)",
             null);
    });
});

EM_JS(void, fl_fetch_abort, (int id), {
  const control = Module.flFetches && Module.flFetches.get(id);
  if (!control) return;
  Module.flFetches.delete(id);
  control.abort();
});

}  // namespace

// The client's downloads in flight, by fetch id.
struct Fetches {
  explicit Fetches(WebSettings s) : settings(s), wake(std::make_shared<detail::WorkerWake>(this)) {}
  ~Fetches() {
    wake->detach();
    for (auto& [id, download] : running) {
      fl_fetch_abort(id);
      download->finish(false, 0, "cancelled", {});
    }
  }

  // Downloads nobody holds any more, or asked to cancel, are dropped.
  void dropCancelled() {
    for (auto it = running.begin(); it != running.end();) {
      if (it->second->cancelRequested() || it->second.use_count() == 1) {
        fl_fetch_abort(it->first);
        it->second->finish(false, 0, "cancelled", {});
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }

  void answer(int id, bool completed, long status, std::string error, std::string body) {
    auto it = running.find(id);
    if (it == running.end()) return;
    std::shared_ptr<Download> download = std::move(it->second);
    running.erase(it);
    download->finish(completed, completed ? status : 0, std::move(error), std::move(body));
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

namespace {
// Every fetch of the page by id, so an answer that arrives after its client
// went away finds nothing and is dropped.
std::map<int, Fetches*>& owners() {
  static std::map<int, Fetches*> map;
  return map;
}
int nextId = 1;
}  // namespace

}  // namespace fl::net

extern "C" EMSCRIPTEN_KEEPALIVE void fl_fetch_done(int id, int completed, int status, const char* error,
                                                   const char* body, int size) {
  using namespace fl::net;
  auto owner = owners().find(id);
  if (owner == owners().end()) return;
  Fetches* worker = owner->second;
  owners().erase(owner);
  worker->answer(id, completed != 0, status, error, std::string(body, static_cast<size_t>(size)));
}

namespace fl::net {

WebClient::WebClient(WebSettings settings) : worker_(std::make_unique<Worker>(settings)) {}

WebClient::~WebClient() {
  for (auto& [id, download] : worker_->running) owners().erase(id);
}

std::shared_ptr<Download> WebClient::start(std::string url) {
  worker_->dropCancelled();
  std::shared_ptr<Download> download(new Download(url, worker_->wake));
  worker_->started.push_back(url);
  if (std::string refusal = refusalOf(url); !refusal.empty()) {
    worker_->refuse(*download, std::move(refusal));
    return download;
  }
  const int id = nextId++;
  worker_->running.emplace(id, download);
  owners().emplace(id, worker_.get());
  fl_fetch_start(id, url.c_str(), worker_->settings.totalTimeoutSeconds * 1000.0,
                 static_cast<double>(worker_->settings.maxBodyBytes));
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
