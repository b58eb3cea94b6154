/*
 * Records each requested address before handing it to the optional opener.
 */
#include "platform/engine/Services.h"

namespace fl {

void Services::openUrl(std::string url) {
  urls_.push_back(url);
  if (urlOpener) urlOpener(url);
}

}  // namespace fl
