/*
 * Derives the paths from FIRELINE_BINARY_DIR, a macro the build must define.
 */
#include "tests/support/BuildPaths.h"

namespace fl::test {

std::filesystem::path binaryDir() { return FIRELINE_BINARY_DIR; }

std::filesystem::path firelineBinary() { return binaryDir() / "app" / "fireline"; }

}  // namespace fl::test
