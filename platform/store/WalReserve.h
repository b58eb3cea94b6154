// Keeping the write-ahead log at its working size. A durable commit that
// grows the WAL file also has to sync the file's new size, which costs
// about twice a sync of bytes already in the file; so the WAL is kept
// between sessions and, when it is shorter than one checkpoint's worth of
// frames, extended once with zeros. SQLite ignores everything after the
// last frame whose salt and checksum match its header, so zeros (and old
// frames of earlier sessions) are never read as data.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace fl::store::sqlite {

// Bytes of a WAL that holds one checkpoint interval of frames.
int64_t walWorkingSize(int64_t pageSize, int64_t checkpointPages);

// Keeps the connection's WAL file when it closes, and extends `walFile` with
// zeros to at least `size` bytes. Only a speed-up: false when the file
// could not be extended (nothing is lost, commits just grow the file).
bool reserveWal(sqlite3* db, const std::string& walFile, int64_t size);

}  // namespace fl::store::sqlite
