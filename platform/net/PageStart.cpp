#include "platform/net/PageStart.h"

#include "platform/net/HttpClient.h"

namespace fl::net {

PageStart readPageStart(const std::string& url, std::size_t n, const WebSettings& settings) {
  Response response = HttpClient::get(url, settings);
  PageStart page;
  if (!response.error().empty()) {
    page.error = response.error();
    return page;
  }
  page.status = response.status();
  if (page.status >= 200 && page.status <= 299) {
    page.bytes.resize(n);
    page.bytes.resize(response.read(page.bytes.data(), n));
    // A read that failed hands out nothing it had read.
    if (!response.error().empty()) page = PageStart{0, response.error(), {}};
  }
  response.close();  // drops the connection, however much of the page is left
  return page;
}

std::shared_ptr<BackgroundJob<PageStart>> fetchPageStart(const std::string& url, std::size_t n,
                                                          const WebSettings& settings) {
  return BackgroundJob<PageStart>::start([url, n, settings] { return readPageStart(url, n, settings); });
}

}  // namespace fl::net
