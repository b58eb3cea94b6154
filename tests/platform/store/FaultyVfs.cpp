/*
 * Wraps SQLite's default VFS so that calls on open files can be counted and writes or syncs made
 * to fail. Registering the object lets SQLite open files through it by name; each opened handle
 * then carries a pointer back to the object, where the file methods find the shared counters and
 * fault codes. Everything else goes straight to the default VFS, so opens, deletes and access
 * checks are not counted.
 */
#include "tests/platform/store/FaultyVfs.h"

#include <stdexcept>

namespace fl::store::testing {
namespace {

// Our file handle, followed in memory by the default VFS's handle.
struct ShimFile {
  // Must stay first: SQLite only knows the handle as a sqlite3_file pointer, and shim() casts that
  // back to the whole struct.
  sqlite3_file base;
  FaultyVfs* owner;
  // The real handle starts right past this struct: with 8-byte pointers, 16 bytes after the shim's
  // own address.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real(); }
// Adds one to calls and returns the counters, so a write or sync can raise its own count in the
// same statement.
VfsCounters& count(sqlite3_file* f) {
  VfsCounters& c = shim(f)->owner->counters;
  ++c.calls;
  return c;
}

// Forwards a file call to the default VFS's handle, counted.
#define FORWARD(method, ...) (count(f), real(f)->pMethods->method(real(f) __VA_OPT__(, ) __VA_ARGS__))

// Entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared memory and xFetch methods are present too.
const sqlite3_io_methods kShimMethods = {
    3,
    [](sqlite3_file* f) { return FORWARD(xClose); },
    [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return FORWARD(xRead, buf, n, off); },
    [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
      // Counted before the fault check, so a write made to fail still adds one to both calls and
      // writes, though no bytes reach the real file.
      ++count(f).writes;
      const int fail = shim(f)->owner->failWritesWith;
      return fail != SQLITE_OK ? fail : real(f)->pMethods->xWrite(real(f), buf, n, off);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return FORWARD(xTruncate, size); },
    [](sqlite3_file* f, int flags) {
      ++count(f).syncs;
      const int fail = shim(f)->owner->failSyncsWith;
      return fail != SQLITE_OK ? fail : real(f)->pMethods->xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return FORWARD(xFileSize, size); },
    [](sqlite3_file* f, int lock) { return FORWARD(xLock, lock); },
    [](sqlite3_file* f, int lock) { return FORWARD(xUnlock, lock); },
    [](sqlite3_file* f, int* out) { return FORWARD(xCheckReservedLock, out); },
    [](sqlite3_file* f, int op, void* arg) { return FORWARD(xFileControl, op, arg); },
    [](sqlite3_file* f) { return FORWARD(xSectorSize); },
    [](sqlite3_file* f) { return FORWARD(xDeviceCharacteristics); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return FORWARD(xShmMap, page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return FORWARD(xShmLock, offset, n, flags); },
    [](sqlite3_file* f) { FORWARD(xShmBarrier); },
    [](sqlite3_file* f, int deleteFlag) { return FORWARD(xShmUnmap, deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return FORWARD(xFetch, off, n, out); },
    [](sqlite3_file* f, sqlite3_int64 off, void* p) { return FORWARD(xUnfetch, off, p); },
};

#undef FORWARD

sqlite3_vfs* defaultVfs() { return sqlite3_vfs_find(nullptr); }

}  // namespace

FaultyVfs::FaultyVfs(std::string name) : name_(std::move(name)) {
  sqlite3_vfs* base = defaultVfs();
  // Version 2 is what makes SQLite look at xCurrentTimeInt64.
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per handle, so it must cover the shim and the default VFS's
  // handle behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + base->szOsFile;
  vfs_.mxPathname = base->mxPathname;
  // Points into name_, which must therefore stay unchanged while the VFS is registered.
  vfs_.zName = name_.c_str();
  vfs_.pAppData = this;
  vfs_.xOpen = [](sqlite3_vfs* v, const char* path, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    s->base.pMethods = nullptr;
    s->owner = static_cast<FaultyVfs*>(v->pAppData);
    const int rc = defaultVfs()->xOpen(defaultVfs(), path, s->real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the shim's is set
    // exactly when the real handle needs closing.
    if (s->real()->pMethods) s->base.pMethods = &kShimMethods;
    return rc;
  };
  vfs_.xDelete = [](sqlite3_vfs*, const char* p, int sync) { return defaultVfs()->xDelete(defaultVfs(), p, sync); };
  vfs_.xAccess = [](sqlite3_vfs*, const char* p, int flags, int* out) {
    return defaultVfs()->xAccess(defaultVfs(), p, flags, out);
  };
  vfs_.xFullPathname = [](sqlite3_vfs*, const char* p, int n, char* out) {
    return defaultVfs()->xFullPathname(defaultVfs(), p, n, out);
  };
  vfs_.xDlOpen = [](sqlite3_vfs*, const char* p) { return defaultVfs()->xDlOpen(defaultVfs(), p); };
  vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { defaultVfs()->xDlError(defaultVfs(), n, out); };
  vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* sym) { return defaultVfs()->xDlSym(defaultVfs(), h, sym); };
  vfs_.xDlClose = [](sqlite3_vfs*, void* h) { defaultVfs()->xDlClose(defaultVfs(), h); };
  vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return defaultVfs()->xRandomness(defaultVfs(), n, out); };
  vfs_.xSleep = [](sqlite3_vfs*, int us) { return defaultVfs()->xSleep(defaultVfs(), us); };
  vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return defaultVfs()->xCurrentTime(defaultVfs(), out); };
  vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
    return defaultVfs()->xGetLastError(defaultVfs(), n, out);
  };
  vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
    return defaultVfs()->xCurrentTimeInt64(defaultVfs(), out);
  };
  // The 0 keeps this from becoming the default; otherwise defaultVfs() would find this VFS and the
  // forwarding would call itself forever.
  if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK) throw std::runtime_error("cannot register VFS " + name_);
}

// Stores opened through this VFS must be closed first, as their handles still point to this
// object.
FaultyVfs::~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }

}  // namespace fl::store::testing
