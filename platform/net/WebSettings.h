#pragma once

#include <cstddef>

namespace fl::net {

// Limits every transfer of the web layer obeys. The defaults suit a phone on a
// poor connection: a dead host is given up on quickly and no page can make the
// game wait, or hold memory, without bound.
struct WebSettings {
  double connectTimeoutSeconds = 3;
  double totalTimeoutSeconds = 5;  // whole transfer, from start to last byte
  std::size_t maxBodyBytes = std::size_t{8} << 20;
  bool verifyTls = true;
};

}  // namespace fl::net
