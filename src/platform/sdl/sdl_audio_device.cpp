/*
 * Plays the mix through an SDL2 audio device: Open starts SDL's audio subsystem, opens the default
 * output for float frames and unpauses it, after which SDL's own thread calls Callback to have the
 * render source fill each block. Close, also run by Open and the destructor, stops the device
 * before forgetting the source and quits the subsystem once for each successful Open.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/format.h"
#include "platform/base/log.h"

namespace kw {

namespace {

class TSdlAudioDevice final : public TAudioDevice {
 public:
  ~TSdlAudioDevice() override { Close(); }

  bool Open(TAudioRenderSource& source) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      KwLog("audio: SDL audio unavailable: %s", SDL_GetError());
      return false;
    }
    // Set before the device exists, so the callback never finds it null.
    source_ = &source;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 512;
    want.callback = &TSdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      KwLog("audio: no audio device opened: %s", SDL_GetError());
      // Balances the init above, since Close does nothing without a device.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      source_ = nullptr;
      return false;
    }
    KwLog("audio: SDL device on driver %s, %d-frame blocks", SDL_GetCurrentAudioDriver(), have.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    // Cleared only after the device is closed, when no callback can still use it.
    source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* Name() const override { return "the SDL audio device"; }

 private:
  static void Callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<TSdlAudioDevice*>(userdata);
    // Bytes become frames: a stereo block of 512 float frames is 4096 bytes.
    self->source_->Render(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kMixChannels));
  }

  SDL_AudioDeviceID device_ = 0;
  TAudioRenderSource* source_ = nullptr;
};

}  // namespace

std::unique_ptr<TAudioDevice> MakeSdlAudioDevice() { return std::make_unique<TSdlAudioDevice>(); }

}  // namespace kw
