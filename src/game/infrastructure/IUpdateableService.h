#pragma once

#include <string_view>

#include "game/infrastructure/IService.h"

namespace game::infrastructure {

// A service that also needs a step every frame; the registry calls it from the bootstrapper's
// per-frame callback.
class IUpdateableService : public virtual IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::IUpdateableService";

  virtual void Update() = 0;
};

}  // namespace game::infrastructure
