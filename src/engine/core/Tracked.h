#pragma once

#include <memory>

namespace engine::core {

// Base of everything that weak handles can point at (scene objects and components).
// The life token lives exactly as long as the instance; handles watch it.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  // Unique within a world, never reused.
  int InstanceId() const { return _instanceId; }
  const std::shared_ptr<const int>& LifeToken() const { return _lifeToken; }

 protected:
  void SetInstanceId(int id) { _instanceId = id; }

 private:
  std::shared_ptr<const int> _lifeToken = std::make_shared<const int>(0);
  int _instanceId = 0;
};

}  // namespace engine::core
