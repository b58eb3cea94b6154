// HttpClient in the browser. A page cannot wait for the network inside a
// frame, so a blocking GET always fails at once, with a reason; callers that
// can use the asynchronous WebClient do so there.
#include "platform/net/AddressCheck.h"
#include "platform/net/HttpClient.h"

namespace fl::net {

struct Response::Stream {};

Response::Response(long status, std::string error, std::unique_ptr<Stream> stream)
    : status_(status), error_(std::move(error)), stream_(std::move(stream)) {}
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

void Response::fail(std::string error) {
  status_ = 0;
  error_ = std::move(error);
  close();
}

std::size_t Response::read(char*, std::size_t) { return 0; }
void Response::close() { stream_.reset(); }

Response HttpClient::get(const std::string& url, const WebSettings&) {
  if (std::string refusal = refusalOf(url); !refusal.empty()) return Response(0, std::move(refusal), nullptr);
  return Response(0, "the browser cannot wait for a response inside a frame", nullptr);
}

}  // namespace fl::net
