#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine::assets {

// What field reading needs from the resource store: assets by type and resource path, and
// the path an already loaded asset came from (to write references back).
class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;
  // The asset, or nullptr with `error` set (missing file, malformed file, no loader for type).
  virtual std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path, std::string& error) = 0;
  // The resource path of a loaded asset; empty when this store did not load it.
  virtual std::string PathOf(const void* asset) const = 0;
  // Why the asset at the path cannot be loaded as far as is known without reading it (a
  // refused path, no such file); empty when it may load.
  virtual std::string ProblemBeforeLoading(std::string_view path) const {
    (void)path;
    return {};
  }
  // This loader for references that load later (LazyAsset); empty when it is not shared, and
  // such references then load at once.
  virtual std::weak_ptr<IAssetLoader> SharedLoader() { return {}; }
};

}  // namespace engine::assets
