// The names of the scenes that are loaded by name. The splash is the first
// scene of the build list and is never loaded by name.
#pragma once

namespace sceneNames {

inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* LoadingScene = "LoadingScene";
inline constexpr const char* GamePlay = "GamePlay";

}  // namespace sceneNames
