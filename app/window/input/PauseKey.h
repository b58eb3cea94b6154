// The Escape key: presses the gameplay scene's pause button when one is up,
// else its resume button, as a finger on it would.
#pragma once

namespace fl {
class Engine;
class Button;
}

namespace fl::window {

// The pause button when it is up, else the resume button; null when
// neither is active and pressable.
Button* pauseOrResumeButton(Engine& engine);
// False when neither button is active and pressable.
bool pressPauseOrResume(Engine& engine);

}  // namespace fl::window
