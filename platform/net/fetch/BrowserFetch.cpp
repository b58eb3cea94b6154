/*
 * Connects C++ callers to the page's fetch(). startFetch() files the callback under a fresh id and
 * starts the script, which reads the body chunk by chunk against the cap and returns status, error
 * text and bytes through the exported fl_fetch_done(). That id also keys the page's map of abort
 * controllers; an answer or an abort takes its entry out, so whichever comes second finds nothing
 * to do.
 */
#include "platform/net/fetch/BrowserFetch.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

namespace fl::net::detail {

namespace {

// The page calls fl_fetch_done(id, ...) exactly once, unless fl_fetch_abort(id) came first.
EM_JS(void, fl_fetch_start, (int id, const char* url, double timeoutMs, double cap, int keepOverCap,
                             int successBodyOnly), {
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
  const join = (parts, size) => {
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.length;
    }
    return bytes;
  };
  fetch(UTF8ToString(url), {signal: control.signal, redirect: "follow", credentials: "omit"})
    .then(async (response) => {
      const ok = response.status >= 200 && response.status <= 299;
      const statusText = ok ? "" : "HTTP status " + response.status;
      if (successBodyOnly && !ok) {
        // The body is cut off unread, yet the fetch still counts as completed: a 404 answers with
        // status 404, its text and no bytes.
        control.abort();
        return finish(true, response.status, statusText, null);
      }
      const declared = Number(response.headers.get("Content-Length"));
      if (!keepOverCap && declared > cap) {
        // A missing Content-Length reads as 0 and does not get here, so the loop below still has
        // to count what arrives.
        control.abort();
        return finish(false, 0, capText, null);
      }
      const reader = response.body ? response.body.getReader() : null;
      const parts = [];
      let size = 0;
      while (reader) {
        const {done: end, value} = await reader.read();
        if (end) break;
        // Exactly the cap still passes. With a cap of 10, 8 bytes held and a chunk of 5, 13 is
        // over: Fail drops everything, Keep takes 2 more bytes and answers with 10.
        if (size + value.length > cap) {
          control.abort();
          if (!keepOverCap) return finish(false, 0, capText, null);
          parts.push(value.subarray(0, cap - size));
          size = cap;
          break;
        }
        size += value.length;
        parts.push(value);
      }
      finish(true, response.status, statusText, join(parts, size));
    })
    .catch(() => {
      // The browser tells a refused connection, a missing CORS header and a
      // dropped network apart to nobody: one text covers them.
      finish(false, 0, control.signal.aborted ? why : "the request failed (no network, or the host sends no CORS headers)",
             null);
    });
});

// The entry goes before the abort, so when the fetch then rejects, finish() clears the timer but
// reports nothing.
EM_JS(void, fl_fetch_abort, (int id), {
  const control = Module.flFetches && Module.flFetches.get(id);
  if (!control) return;
  Module.flFetches.delete(id);
  control.abort();
});

// The callers waiting, by fetch id: an answer whose caller aborted finds nothing.
std::map<int, FetchDone>& waiting() {
  static std::map<int, FetchDone> map;
  return map;
}
int nextId = 1;

}  // namespace

int startFetch(const FetchRequest& request, FetchDone done) {
  const int id = nextId++;
  waiting().emplace(id, std::move(done));
  fl_fetch_start(id, request.url.c_str(), request.timeoutSeconds * 1000.0, static_cast<double>(request.cap),
                 request.overCap == OverCap::Keep, request.successBodyOnly);
  return id;
}

void abortFetch(int id) {
  if (waiting().erase(id)) fl_fetch_abort(id);
}

}  // namespace fl::net::detail

extern "C" EMSCRIPTEN_KEEPALIVE void fl_fetch_done(int id, int completed, int status, const char* error,
                                                   const char* body, int size) {
  using namespace fl::net::detail;
  auto it = waiting().find(id);
  if (it == waiting().end()) return;
  // Taken out of the map before the call, because the callback may itself start or abort fetches
  // and so change the map.
  FetchDone done = std::move(it->second);
  waiting().erase(it);
  // Both buffers are copied here, as the page frees them on return; the explicit size keeps zero
  // bytes inside the body.
  done(id, FetchAnswer{completed != 0, completed ? status : 0, error, std::string(body, static_cast<size_t>(size))});
}
