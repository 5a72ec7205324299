#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine::assets {

class ResourceStore;

// What a loader gets besides the parsed document.
struct AssetSource {
  std::string path;  // the resource path, "Configs/GameConfig"
  std::string file;  // the file as messages name it, "Configs/GameConfig.json"
  ResourceStore& store;
  std::vector<AssetError>& errors;  // a loader adds its problems here and returns nullptr
  // Values that load but lie outside the range a designer's field is meant for (a rotation
  // of 720 degrees); the game plays them, the content checker reports them. May be null.
  std::vector<AssetError>* warnings = nullptr;
  // The parsed document itself, when the store holds it shared: a loader may keep parts of it
  // (with the aliasing constructor) instead of copying them. Null when a loader is called on
  // a document of its own; it is then the document a loader gets.
  std::shared_ptr<const nlohmann::json> document = nullptr;
};

// Typed, cached assets by resource path from the content folder: every asset is
// <content>/<path>.json. Records registered in the type registry (configurations) and
// templates load without further set-up; other asset types add a loader.
//
// A missing or malformed asset gives nullptr, and Load writes each problem as one line to the
// error log; a path that would leave the content folder is refused. An asset that includes
// itself, directly or through others, is a problem, not a hang. A failed load is remembered:
// asking again gives the same problems without reading the file again (ClearCache forgets).
// Make it with Create: templates keep a weak link to their store for instantiation.
class ResourceStore : public IAssetLoader, public std::enable_shared_from_this<ResourceStore> {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<const T>(const nlohmann::json& document, AssetSource& source)>;

  static std::shared_ptr<ResourceStore> Create(std::shared_ptr<const TypeRegistry> registry,
                                               std::filesystem::path contentRoot);
  ResourceStore(std::shared_ptr<const TypeRegistry> registry, std::filesystem::path contentRoot);
  ~ResourceStore() override;

  // The asset, loaded once and then shared; nullptr after logging the problems.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view path);
  // The same without logging: the problems go to `errors`.
  template <class T>
  std::shared_ptr<const T> TryLoad(std::string_view path, std::vector<AssetError>& errors);

  template <class T>
  void AddLoader(Loader<T> loader);
  // Loads T (a class with DescribeFields) as a record, without naming it in the registry.
  template <class T>
  void AddRecordLoader();

  // A file inside the content folder for assets that are not JSON (images).
  std::optional<std::filesystem::path> ResolveFile(std::string_view path, std::string_view extension,
                                                   std::string& error) const {
    return _content.Resolve(path, extension, error);
  }
  const std::filesystem::path& ContentRoot() const { return _content.Root(); }
  const TypeRegistry& Registry() const { return *_registry; }
  const std::shared_ptr<const TypeRegistry>& SharedRegistry() const { return _registry; }

  // Forgets every loaded asset and every failed load; holders keep theirs.
  void ClearCache();

  // The warnings of every asset loaded so far (each reported once, by the load that read it).
  const std::vector<AssetError>& Warnings() const { return _warnings; }

  std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path, std::string& error) override;
  std::string PathOf(const void* asset) const override;
  std::string ProblemBeforeLoading(std::string_view path) const override;
  std::weak_ptr<IAssetLoader> SharedLoader() override { return weak_from_this(); }
  std::shared_ptr<const void> TryLoadErased(std::type_index type, std::string_view path,
                                            std::vector<AssetError>& errors);

 private:
  using ErasedLoader = std::function<std::shared_ptr<const void>(const nlohmann::json&, AssetSource&)>;
  using Key = std::pair<std::string, std::type_index>;

  // The JSON file of the asset, or nullopt with the problem (a refused path, no such file).
  std::optional<std::filesystem::path> ExistingFile(std::string_view path, std::string& problem) const;
  std::shared_ptr<const void> LoadUncached(std::type_index type, const std::string& path,
                                           std::vector<AssetError>& errors);
  const ErasedLoader* FindLoader(std::type_index type);
  std::string CycleThrough(const Key& key) const;
  static bool IncludesItself(const std::vector<AssetError>& errors);

  std::shared_ptr<const TypeRegistry> _registry;
  ContentPath _content;
  // By path, then type: a repeated load (every drawer naming its material) finds its asset
  // without building a key.
  std::map<std::string, std::vector<std::pair<std::type_index, std::shared_ptr<const void>>>, std::less<>> _cache;
  std::map<Key, std::vector<AssetError>> _failed;
  std::vector<AssetError> _warnings;
  std::unordered_map<const void*, std::string> _pathsOf;
  std::vector<Key> _loading;
  std::vector<std::pair<std::type_index, ErasedLoader>> _loaders;
  ErasedLoader _recordLoader;
};

template <class T>
std::shared_ptr<const T> ResourceStore::TryLoad(std::string_view path, std::vector<AssetError>& errors) {
  return std::static_pointer_cast<const T>(TryLoadErased(typeid(T), path, errors));
}

template <class T>
std::shared_ptr<const T> ResourceStore::Load(std::string_view path) {
  std::vector<AssetError> errors;
  auto asset = TryLoad<T>(path, errors);
  for (const auto& error : errors) core::Log::Error(error.Message());
  return asset;
}

template <class T>
void ResourceStore::AddLoader(Loader<T> loader) {
  ErasedLoader erased = [loader = std::move(loader)](const nlohmann::json& document, AssetSource& source) {
    return std::static_pointer_cast<const void>(loader(document, source));
  };
  for (auto& [type, existing] : _loaders)
    if (type == typeid(T)) {
      existing = std::move(erased);
      return;
    }
  _loaders.emplace_back(std::type_index(typeid(T)), std::move(erased));
}

// Fills `instance` (a record with `fields`) from a configuration asset's document; nullptr
// after adding the problems to the source.
std::shared_ptr<void> ReadRecordAsset(const std::vector<FieldInfo>& fields, std::shared_ptr<void> instance,
                                      const std::string& typeName, const nlohmann::json& document, AssetSource& source);

template <class T>
void ResourceStore::AddRecordLoader() {
  AddLoader<T>([](const nlohmann::json& document, AssetSource& source) -> std::shared_ptr<const T> {
    return std::static_pointer_cast<const T>(ReadRecordAsset(FieldsOf<T>(), std::make_shared<T>(),
                                                             source.store.Registry().NameOf(typeid(T), "the record"),
                                                             document, source));
  });
}

}  // namespace engine::assets
