#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace engine::assets {

class ResourceStore;
class TypeRegistry;

// Where components find the resource store and the type registry of their world: the
// application sets them once, components read them (world.System<AssetServices>().Store()).
class AssetServices : public core::WorldSystem {
 public:
  explicit AssetServices(core::World& world);

  std::uint32_t Stages() const override { return 0; }
  void RunStage(core::FrameStage) override {}

  void SetStore(std::shared_ptr<ResourceStore> store) { _store = std::move(store); }
  // nullptr until set.
  const std::shared_ptr<ResourceStore>& Store() const { return _store; }
  // The registry of the store; throws std::logic_error when no store is set.
  const TypeRegistry& Registry() const;

 private:
  std::shared_ptr<ResourceStore> _store;
};

}  // namespace engine::assets
