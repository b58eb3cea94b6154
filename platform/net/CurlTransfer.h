#pragma once

// Internal to platform/net: the one place that says how a transfer is set up
// and how its failures read. Both clients build on it so that they obey the
// same limits and speak of errors in the same words.

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/net/WebSettings.h"

namespace fl::net::detail {

// Global library set-up, done once per process before the first handle.
void ensureCurlReady();

// Counts body bytes against the cap while they arrive, so an oversized body
// is stopped at the cap instead of after it has been held whole in memory.
struct BodyCap {
  std::size_t limit = 0;
  std::size_t received = 0;
  bool exceeded = false;
  bool admit(std::size_t n) {
    if (n > limit - received) {
      exceeded = true;
      return false;
    }
    received += n;
    return true;
  }
};

std::string capExceededText(std::size_t limit);

// One easy handle with the shared rules applied: only http and https (also on
// redirects), a few redirects at most, bounded connect and total time, TLS
// checks as set. The caller adds its own body callbacks.
class CurlTransfer {
 public:
  CurlTransfer(const std::string& url, const WebSettings& settings);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* handle() const { return easy_; }
  // True when the handle could not be made or configured; failureText() says why.
  bool broken() const { return setupError_ != CURLE_OK; }
  CURLcode setupError() const { return setupError_; }
  long responseStatus() const;
  // One line saying why the transfer ended with `code`; `overCap` tells that
  // our own write callback stopped it at the body cap.
  std::string failureText(CURLcode code, bool overCap) const;

 private:
  CURL* easy_ = nullptr;
  CURLcode setupError_ = CURLE_OK;
  WebSettings settings_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace fl::net::detail
