#pragma once

#include <array>
#include <cstddef>

namespace app::web {

// How long each of the first kCapacity frames took to run and draw on the main thread, in
// milliseconds, for the page's benchmark. Later frames are not kept; nothing allocates.
class WebFrameTimes {
 public:
  static constexpr std::size_t kCapacity = 4096;

  void Record(double milliseconds) {
    if (_count < kCapacity) _times[_count++] = static_cast<float>(milliseconds);
  }
  std::size_t Count() const { return _count; }
  float At(std::size_t index) const { return index < _count ? _times[index] : 0.0f; }

 private:
  std::array<float, kCapacity> _times{};
  std::size_t _count = 0;
};

}  // namespace app::web
