// The commit the executable was built from, for --version: written at build
// time by cmake/WriteBuildCommit.cmake.
#pragma once

namespace fl::app {

const char* buildCommit();

}  // namespace fl::app
