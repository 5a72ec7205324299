#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {
class AudioMixer;
}

namespace app::desktop {

// The default audio output through SDL, pulling mono float samples from a mixer on SDL's audio
// thread. Every other use of the mixer goes through a Lock, so the two threads never meet
// inside it. Without a device to open the game plays silent: Open returns null and says why.
class SdlAudioDevice {
 public:
  // Held while the game thread talks to the mixer.
  class Lock {
   public:
    explicit Lock(SdlAudioDevice* device);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    SdlAudioDevice* _device;
  };

  static std::unique_ptr<SdlAudioDevice> Open(engine::audio::AudioMixer& mixer, int sampleRate, std::string& error);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

 private:
  SdlAudioDevice(engine::audio::AudioMixer& mixer) : _mixer(mixer) {}
  static void Fill(void* self, std::uint8_t* stream, int bytes);

  engine::audio::AudioMixer& _mixer;
  std::uint32_t _device = 0;
};

}  // namespace app::desktop
