/*
 * Turns a file path into a name SQLite can open. A path of up to 503 bytes is used as it is with
 * the default VFS; from 504 on, its folder is opened and the name goes through that descriptor.
 * The object must outlive the connection, because the descriptor closes with it and the name then
 * leads nowhere.
 */
#include "platform/store/ShortName.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fl::store::sqlite {
namespace {

// The default layer with names taken as given: the short name is already
// absolute, and resolving its link would lengthen it again.
int verbatimFullPathname(sqlite3_vfs*, const char* name, int nOut, char* out) {
  const std::size_t length = std::strlen(name);
  // The terminating NUL counts too: a name of exactly nOut bytes is refused, not cut.
  if (length + 1 > static_cast<std::size_t>(nOut)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

const char* verbatimVfs() {
  // SQLite keeps the pointer it registers, so the copy must be static.
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs copy = *sqlite3_vfs_find(nullptr);
    copy.zName = "fireline-verbatim-names";
    copy.xFullPathname = verbatimFullPathname;
    copy.pNext = nullptr;
    return copy;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? vfs.zName : nullptr;
}

}  // namespace

std::shared_ptr<const ShortName> ShortName::of(const std::filesystem::path& file, std::string& error) {
  std::shared_ptr<ShortName> n(new ShortName);
  if (file.native().size() <= kSqliteNameLimit) {
    n->name_ = file.native();
    return n;
  }
  n->folder_ = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (n->folder_ < 0) {
    error = "cannot open its folder (" + std::string(std::strerror(errno)) + ")";
    return nullptr;
  }
  n->name_ = "/proc/self/fd/" + std::to_string(n->folder_) + "/" + file.filename().string();
  // For "/proc/self/fd/7/fireline.db" the check is on "/proc/self/fd/7", which fails where /proc
  // is not mounted.
  if (n->name_.size() > kSqliteNameLimit || ::access(n->name_.substr(0, n->name_.rfind('/')).c_str(), X_OK) != 0) {
    error = "its path is " + std::to_string(file.native().size()) + " bytes, over SQLite's 512, and /proc is not there to shorten it";
    return nullptr;
  }
  return n;
}

ShortName::~ShortName() {
  if (folder_ >= 0) ::close(folder_);
}

const char* ShortName::vfs() const { return folder_ >= 0 ? verbatimVfs() : nullptr; }

}  // namespace fl::store::sqlite
