// The saved progress in the browser. The store's SQLite file lives in a
// folder of the page's in-memory file system that is mirrored into the
// browser's persistent storage (IndexedDB): read from it once at start,
// written back after every change.
//
// What the desktop's promises mean here:
// - crash-safe: a change of a frame is in SQLite's file (in the page's
//   memory) when the frame ends, and a copy to the browser's storage starts
//   at once (one at a time; changes made meanwhile go in the next copy).
//   A tab that is killed before the browser confirmed the copy loses the
//   changes since the last confirmed one; the game starts from that.
// - power-safe (a flush): the flush is done when the browser says the copy
//   is stored. The browser decides when that reaches the disk; a power cut
//   right after can lose what it had not yet written.
// The page also copies when it is hidden or closed (see shell.js).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/store/Backend.h"
#include "platform/store/StoreLog.h"

namespace fl::web {

// Mounts `folder` on the browser's storage and reads it back; `ready` runs
// once with an empty reason, or why the storage cannot be used (private
// mode, refused): the folder then stays in memory only.
void openPageStorage(const std::string& folder, std::function<void(const std::string& problem)> ready);

// Wraps the store's backend so every write is followed by a copy to the
// browser's storage. Lines go to `log`: one when a flush was stored, one
// error when a copy failed (storage full).
std::unique_ptr<store::Backend> mirrorToPage(std::unique_ptr<store::Backend> inner, store::LogFn log);

// Starts a copy now (page hidden or closing). False when the storage is not in use.
bool savePageStorage();

// How many copies the browser confirmed, and whether the last one failed
// (for the page's notice and for tests).
int storedCopies();
bool lastCopyFailed();

}  // namespace fl::web
