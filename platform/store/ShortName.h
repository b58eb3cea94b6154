// SQLite's file layer takes names of at most 512 bytes (and copies WAL and
// journal names into buffers of that size), while Linux paths run to
// PATH_MAX. A longer store path is opened through its folder held open:
// "/proc/self/fd/<folder>/fireline.db" names the same file in a few bytes,
// and the layer is told to take that name as it is (it would otherwise
// resolve the link back into the long path).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace fl::store::sqlite {

// Longest path SQLite's own layer opens, with room for the "-journal" it adds.
inline constexpr std::size_t kSqliteNameLimit = 512 - 8 - 1;

class ShortName {
 public:
  // For a path within the limit the name is the path and nothing is held.
  static std::shared_ptr<const ShortName> of(const std::filesystem::path& file, std::string& error);
  ~ShortName();
  ShortName(const ShortName&) = delete;
  ShortName& operator=(const ShortName&) = delete;

  // What to hand SQLite, and the file layer to open it with (null: the default).
  const std::string& name() const { return name_; }
  const char* vfs() const;

 private:
  ShortName() = default;
  std::string name_;
  int folder_ = -1;  // open while the name is in use
};

}  // namespace fl::store::sqlite
