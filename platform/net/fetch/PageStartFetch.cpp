// The page start in the browser: fetch() with the body read only for a
// success status and stopped after n bytes (BrowserFetch.h).
#include <utility>

#include "platform/net/AddressCheck.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PageStart.h"
#include "platform/net/fetch/BrowserFetch.h"

namespace fl::net {

PageStart readPageStart(const std::string& url, std::size_t, const WebSettings& settings) {
  return PageStart{0, HttpClient::get(url, settings).error(), {}};
}

std::shared_ptr<BackgroundJob<PageStart>> fetchPageStart(const std::string& url, std::size_t n,
                                                          const WebSettings& settings) {
  auto job = BackgroundJob<PageStart>::pending();
  if (std::string refusal = refusalOf(url); !refusal.empty()) {
    job->complete(PageStart{0, std::move(refusal), {}});
    return job;
  }
  detail::FetchRequest request{url, settings.totalTimeoutSeconds, n, detail::OverCap::Keep, true};
  // The fetch holds the job until it answers; a job nobody waits for any
  // more is simply dropped then.
  detail::startFetch(request, [job](int, detail::FetchAnswer a) {
    if (a.completed) job->complete(PageStart{a.status, {}, std::move(a.body)});
    else job->complete(PageStart{0, std::move(a.error), {}});
  });
  return job;
}

}  // namespace fl::net
