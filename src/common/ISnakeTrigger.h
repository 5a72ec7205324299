#pragma once

#include "common/Vec3.h"

namespace common {

// A sensor near a snake's head. The sensor hub writes its position and direction every frame.
class ISnakeTrigger {
 public:
  virtual ~ISnakeTrigger() = default;

  virtual Vec3 Position() const = 0;
  virtual void SetPosition(const Vec3& position) = 0;
  virtual Vec3 Direction() const = 0;
  virtual void SetDirection(const Vec3& direction) = 0;
};

}  // namespace common
