#pragma once

// The start of a page, for a probe that tells whether the network answers:
// a GET (redirects followed, the web settings' time-outs) whose status and
// first bytes are all that is wanted. The body is read only for a status of
// 200 to 299, at most `n` bytes, as one read of n bytes gives them; the rest
// of the page is never fetched.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/BackgroundJob.h"
#include "platform/net/WebSettings.h"

namespace fl::net {

struct PageStart {
  long status = 0;     // 0 whenever error is not empty
  std::string error;   // why the request failed (as HttpClient says it); empty for any status
  std::string bytes;   // the body's first bytes, at most n
};

// Blocks until the answer is in. In the browser, which cannot wait inside a
// frame, it always fails at once with the reason.
PageStart readPageStart(const std::string& url, std::size_t n, const WebSettings& settings);

// Without blocking: the caller polls done() once a frame (or fl::waitFor).
// Native builds run readPageStart on a thread of its own; the browser uses
// its fetch(), whose total time-out is the settings' and whose connecting
// the browser bounds itself (a page cannot tell connecting from waiting).
std::shared_ptr<BackgroundJob<PageStart>> fetchPageStart(const std::string& url, std::size_t n,
                                                          const WebSettings& settings);

}  // namespace fl::net
