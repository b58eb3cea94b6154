/*
 * Opens an SDL output and lets SDL's audio thread pull samples from the bank through a static
 * callback. The bank is held by reference, so it must outlive the device.
 */
#include "app/window/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace fl::window {

AudioDevice::AudioDevice(SoundBank& bank) : bank_(bank) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem_ = std::string("no audio: ") + SDL_GetError();
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  // With no format changes allowed, SDL converts where needed, and the callback can rely on mono
  // floats at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    problem_ = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  // mix adds to what the buffer holds, so it must start at silence.
  std::memset(stream, 0, static_cast<size_t>(bytes));
  auto* d = static_cast<AudioDevice*>(self);
  d->bank_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace fl::window
