#pragma once

#include <memory>
#include <string_view>

#include "common/Vec3.h"
#include "game/infrastructure/IPointerSource.h"
#include "game/infrastructure/IUpdateableService.h"

namespace game::infrastructure {

// Turns the player's pointer into steering input. Each frame, while switched on, it records
// where the held pointer is; InputVector is the sideways movement of the last frame as a
// fraction of the screen width, with z = 1 while the pointer is held.
//
// Input switched on while the pointer is already held waits for a fresh press: the held
// pointer is only followed after a press has been seen while on, so a finger still down from
// tapping a result screen's button does not throw the snake sideways on the level's first frame.
class InputService : public IUpdateableService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::InputService";

  explicit InputService(std::unique_ptr<IPointerSource> pointer);

  // Takes the screen width once; it is not refreshed afterwards.
  void Init() override;
  void Update() override;

  // On keeps whatever state was left; off also zeroes the input.
  void EnableInput(bool isActive);

  // ((x now - x one frame earlier) / screen width, 0, 1 while held else 0). Reading changes nothing.
  common::Vec3 InputVector() const;

  bool IsActive() const { return _isActive; }

 private:
  bool PressSeen() const { return _screenInput.z != 0.0f; }

  std::unique_ptr<IPointerSource> _pointer;
  bool _isActive = false;
  float _screenWidth = 0.0f;
  float _oldXPosition = 0.0f;
  common::Vec3 _screenInput{};  // x: pointer x this frame, y: unused, z: 1 while held
};

}  // namespace game::infrastructure
