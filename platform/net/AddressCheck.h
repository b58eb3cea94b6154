#pragma once

#include <string>
#include <string_view>

namespace fl::net {

// Why `url` must not be fetched at all, as one line of text; empty when it is
// a well-formed http or https address. Checked before any network use so that
// a hostile or mistyped address (file:, javascript:, ftp:) never reaches the
// transfer library.
std::string refusalOf(std::string_view url);

}  // namespace fl::net
