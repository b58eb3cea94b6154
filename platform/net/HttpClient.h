#pragma once

// A blocking GET for the few places that need an answer before they go on
// (the connectivity probe at a scene start). The body is a stream: only what
// is read is fetched, so reading the first bytes of a huge page costs only
// those bytes, and close() drops the connection at once.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/WebSettings.h"

namespace fl::net {

class Response {
 public:
  Response(Response&&) noexcept;
  Response& operator=(Response&&) noexcept;
  ~Response();  // closes

  // HTTP status of the response; 0 whenever error() is not empty.
  long status() const { return status_; }
  // One line when the request failed (no network, name resolution, time-out,
  // refused scheme, protocol error, body over the cap), empty otherwise. A
  // failure that happens while the body is read shows up here after the read.
  const std::string& error() const { return error_; }
  // Copies up to n body bytes into buf; blocks until n bytes arrived or the
  // body ended (or failed). Returns the count copied; 0 at the end, after
  // close(), or after a failure.
  std::size_t read(char* buf, std::size_t n);
  // Stops the transfer and closes the connection, whatever is left unread.
  void close();

 private:
  friend class HttpClient;
  // Each transport (curl, the browser) defines its Stream and how one is dropped.
  struct Stream;
  struct DropStream {
    void operator()(Stream* stream) const;
  };
  using StreamPtr = std::unique_ptr<Stream, DropStream>;
  Response(long status, std::string error, StreamPtr stream);
  void fail(std::string error);

  long status_ = 0;
  std::string error_;
  StreamPtr stream_;
};

class HttpClient {
 public:
  // Blocks until the response's status line and headers arrived, the request
  // failed, or the settings' time-outs ran out. The total time-out covers the
  // reads too, however slowly the caller makes them. The body is taken from
  // the network a chunk (at most 16 KiB) ahead of the reads; once more than
  // settings.maxBodyBytes of it has arrived, the read fails.
  static Response get(const std::string& url, const WebSettings& settings = {});
};

}  // namespace fl::net
