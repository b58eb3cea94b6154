#pragma once
// Moving a damaged database out of the way, keeping it for inspection.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace fl::store {

// "YYYYmmddTHHMMSSZ" of a UTC time.
std::string utcStamp(std::chrono::system_clock::time_point t);

struct MovedAside {
  std::filesystem::path to;  // where the database file went
  std::error_code error;     // set when the database file could not be moved
};

// Renames file to "<file>.damaged-<stamp>" (adding "-2", "-3"... if taken),
// and its "-wal", "-shm" and "-journal" companions to the same name plus that
// suffix, so SQLite still opens the moved copy together with its WAL. A
// symbolic link or a folder is renamed itself; what it points at is untouched.
MovedAside moveDamagedAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

}  // namespace fl::store
