// Addresses of the store pages the game opens. The store host and the
// developer's two accounts are build settings (`--setting KEY=VALUE`), read
// when a page is opened. The defaults are placeholders (a reserved host that
// never resolves); a release build sets the studio's store and accounts:
//
//   store.host           default "https://store.example"
//   store.developerId    default "1000000000000000001"  (numeric developer id)
//   store.developerName  default "Pine Harbor Games"    (spaces become "+")
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Settings.h"

namespace storePages {

inline constexpr std::string_view HostKey = "store.host";
inline constexpr std::string_view HostDefault = "https://store.example";
inline constexpr std::string_view DeveloperIdKey = "store.developerId";
inline constexpr std::string_view DeveloperIdDefault = "1000000000000000001";
inline constexpr std::string_view DeveloperNameKey = "store.developerName";
inline constexpr std::string_view DeveloperNameDefault = "Pine Harbor Games";

// The store host without a trailing "/".
std::string host(const fl::Settings& settings);
// The app-details page of a game; the id is appended as it is.
std::string appDetails(const fl::Settings& settings, std::string_view appId);
// The developer page addressed by the numeric developer id.
std::string developerById(const fl::Settings& settings);
// The developer page addressed by the developer's name.
std::string developerByName(const fl::Settings& settings);

}  // namespace storePages
