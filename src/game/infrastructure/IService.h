#pragma once

#include <string_view>

namespace game::infrastructure {

// A global service of the game scene, built and owned by the service registry.
class IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::IService";

  virtual ~IService() = default;

  // Called once by the registry after every service has been registered, in registration
  // order; a service may resolve the ones registered before it.
  virtual void Init() = 0;
};

}  // namespace game::infrastructure
