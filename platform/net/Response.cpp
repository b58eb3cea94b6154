// What a response is whatever carries it; its Stream is the transport's.
#include "platform/net/HttpClient.h"

namespace fl::net {

Response::Response(long status, std::string error, StreamPtr stream)
    : status_(status), error_(std::move(error)), stream_(std::move(stream)) {}

Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

void Response::fail(std::string error) {
  status_ = 0;
  error_ = std::move(error);
  close();
}

void Response::close() { stream_.reset(); }

}  // namespace fl::net
