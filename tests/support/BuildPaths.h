// The build tree the tests were built in (where the fireline binary is and
// where tests may write), known to this one file only, so that a test's
// object file is the same in every build tree and compiler caches share it.
#pragma once

#include <filesystem>

namespace fl::test {

std::filesystem::path binaryDir();

// BUILD/app/fireline
std::filesystem::path firelineBinary();

}  // namespace fl::test
