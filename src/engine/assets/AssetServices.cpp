/*
 * Reaches the world's type registry through its resource store, which must be set before Registry
 * is called.
 */
#include "engine/assets/AssetServices.h"

#include <stdexcept>

#include "engine/assets/ResourceStore.h"

namespace engine::assets {

AssetServices::AssetServices(core::World&) {}

const TypeRegistry& AssetServices::Registry() const {
  if (_store == nullptr) throw std::logic_error("No resource store has been set for this world");
  return _store->Registry();
}

}  // namespace engine::assets
