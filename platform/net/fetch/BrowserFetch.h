// Internal to the browser's platform/net: one fetch() of the page, read as a
// stream so a cap stops it while the body arrives, with an AbortController
// for abortFetch() and the time-out. The page runs one thread: the answer
// lands between frames and nothing here locks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fl::net::detail {

struct FetchAnswer {
  bool completed = false;  // a response came and its body (or its start) was read
  long status = 0;         // of a completed fetch
  std::string error;       // one line: "HTTP status 404", "timed out after 5 s", ...
  std::string body;
};

// What a body longer than the cap gives: a failure (a download's cap), or
// its first `cap` bytes as the answer, the rest never fetched (a probe).
enum class OverCap { Fail, Keep };

// The body is read only for a status of 200 to 299 when `successBodyOnly`.
struct FetchRequest {
  std::string url;
  double timeoutSeconds = 5;
  std::size_t cap = 0;
  OverCap overCap = OverCap::Fail;
  bool successBodyOnly = false;
};

using FetchDone = std::function<void(int id, FetchAnswer)>;

// Starts the fetch; `done` is called exactly once, between frames, unless
// abortFetch(id) came first (then never). Returns the fetch's id.
int startFetch(const FetchRequest& request, FetchDone done);
void abortFetch(int id);

}  // namespace fl::net::detail
