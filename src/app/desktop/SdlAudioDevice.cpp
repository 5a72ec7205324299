#include "app/desktop/SdlAudioDevice.h"

#include <SDL.h>

#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace app::desktop {

namespace {
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44.1 kHz
}

SdlAudioDevice::Lock::Lock(SdlAudioDevice* device) : _device(device) {
  if (_device != nullptr) SDL_LockAudioDevice(_device->_device);
}

SdlAudioDevice::Lock::~Lock() {
  if (_device != nullptr) SDL_UnlockAudioDevice(_device->_device);
}

namespace {

// Drivers worth trying on this machine: not the ones that make no sound, and not ALSA without
// sound hardware (its library prints a page of errors before it gives up).
bool WorthTrying(const std::string& driver) {
  if (driver == "dummy" || driver == "disk") return false;
  std::error_code ignored;
  return driver != "alsa" || std::filesystem::exists("/dev/snd", ignored);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(engine::audio::AudioMixer& mixer, int sampleRate,
                                                     std::string& error) {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudioDevice::Fill;
  wanted.userdata = device.get();
  error = "no audio driver found a device";
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string driver = SDL_GetAudioDriver(i);
    if (!WorthTrying(driver) || SDL_AudioInit(driver.c_str()) != 0) continue;
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the hardware takes.
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->_device != 0) {
      SDL_PauseAudioDevice(device->_device, 0);
      return device;
    }
    error = "no audio device can be opened (" + driver + ": " + SDL_GetError() + ")";
    SDL_AudioQuit();
  }
  return nullptr;
}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(_device);
  SDL_AudioQuit();
}

void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  device._mixer.Mix(std::span(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace app::desktop
