#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/assets/IAssetLoader.h"
#include "engine/core/Log.h"

namespace engine::assets {

// A reference to an asset that is read when it is first used rather than when the asset
// naming it loads: the game configuration names every level, and a run plays one or two.
// Reading the reference checks the path and that the file is there; the referred asset's
// own problems are written to the error log at its first use, which then gives nullptr.
// The store is held weakly: a reference outliving its store reads as empty.
template <class T>
class LazyAsset {
 public:
  LazyAsset() = default;
  // An asset loaded already (tests, tools that build configurations by hand).
  LazyAsset(std::shared_ptr<const T> asset) : _asset(std::move(asset)), _asked(true) {}  // NOLINT: implicit on purpose
  LazyAsset(std::string path, std::weak_ptr<IAssetLoader> loader) : _path(std::move(path)), _loader(std::move(loader)) {}

  // The resource path read from the data; empty for an asset handed over loaded.
  const std::string& Path() const { return _path; }
  // The asset, loaded at the first call and kept.
  const std::shared_ptr<const T>& Get() const {
    if (!_asked) LoadNow();
    return _asset;
  }
  explicit operator bool() const { return Get() != nullptr; }
  const T* operator->() const { return Get().get(); }
  const T& operator*() const { return *Get(); }

 private:
  void LoadNow() const {
    _asked = true;
    if (_path.empty()) return;  // no reference at all
    const std::shared_ptr<IAssetLoader> loader = _loader.lock();
    if (loader == nullptr) {
      core::Log::Error("\"" + _path + "\" cannot be loaded: its resource store is gone");
      return;
    }
    std::string error;
    _asset = std::static_pointer_cast<const T>(loader->LoadErased(typeid(T), _path, error));
    if (_asset == nullptr) core::Log::Error(error);
  }

  std::string _path;
  std::weak_ptr<IAssetLoader> _loader;
  mutable std::shared_ptr<const T> _asset;
  mutable bool _asked = false;
};

}  // namespace engine::assets
