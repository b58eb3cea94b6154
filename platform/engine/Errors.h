// Errors that end a step where it is used. The engine catches them at the
// callback boundary and writes one error line (see Engine::guard).
#pragma once

#include <stdexcept>
#include <string>

namespace fl {

// A scene reference that is unset or names a destroyed object. `source` is
// the reference itself when it threw, so the engine can name its field.
struct MissingReference : std::runtime_error {
  explicit MissingReference(const std::string& what, const void* from = nullptr)
      : std::runtime_error(what), source(from) {}
  const void* source = nullptr;
};

// An index outside its array.
struct IndexOutOfRange : std::out_of_range {
  using std::out_of_range::out_of_range;
};

// A value of the wrong type or out of range handed to a field or operation.
struct BadValue : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Checked element access for scene arrays.
template <class Vec>
auto& at(Vec& v, long long i, const char* what = "array") {
  if (i < 0 || static_cast<unsigned long long>(i) >= v.size())
    throw IndexOutOfRange(std::string("index ") + std::to_string(i) + " out of range of " + what + " (size " +
                          std::to_string(v.size()) + ")");
  return v[static_cast<size_t>(i)];
}

}  // namespace fl
