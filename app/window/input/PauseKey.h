// The Escape key: presses the gameplay scene's pause button when one is up,
// else its resume button, as a finger on it would.
#pragma once

namespace fl {
class Engine;
}

namespace fl::window {

// False when neither button is active and pressable.
bool pressPauseOrResume(Engine& engine);

}  // namespace fl::window
