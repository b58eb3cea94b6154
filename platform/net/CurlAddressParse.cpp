/*
 * Runs an address through curl's own URL parser, without touching the network, and words a refusal
 * as one line.
 */
#include <curl/curl.h>

#include <memory>

#include "platform/net/AddressParse.h"

namespace fl::net::detail {

namespace {
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
}  // namespace

std::string parserRefusal(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return "refused address (out of memory)";
  // With no flags set, a missing scheme is an error, not guessed.
  const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) return std::string("refused malformed address (") + curl_url_strerror(rc) + ")";
  return {};
}

}  // namespace fl::net::detail
