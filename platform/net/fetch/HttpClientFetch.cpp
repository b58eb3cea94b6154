// HttpClient in the browser. A page cannot wait for the network inside a
// frame, so a blocking GET always fails at once, with a reason; callers that
// can use the asynchronous WebClient do so there.
#include "platform/net/AddressCheck.h"
#include "platform/net/HttpClient.h"

namespace fl::net {

struct Response::Stream {};
void Response::DropStream::operator()(Stream* stream) const { delete stream; }

std::size_t Response::read(char*, std::size_t) { return 0; }

Response HttpClient::get(const std::string& url, const WebSettings&) {
  if (std::string refusal = refusalOf(url); !refusal.empty()) return Response(0, std::move(refusal), nullptr);
  return Response(0, "the browser cannot wait for a response inside a frame", nullptr);
}

}  // namespace fl::net
