#include "engine/assets/ResourceStore.h"

#include <algorithm>

#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"

namespace engine::assets {

namespace fs = std::filesystem;

std::shared_ptr<ResourceStore> ResourceStore::Create(std::shared_ptr<const TypeRegistry> registry,
                                                     fs::path contentRoot) {
  return std::make_shared<ResourceStore>(std::move(registry), std::move(contentRoot));
}

ResourceStore::ResourceStore(std::shared_ptr<const TypeRegistry> registry, fs::path contentRoot)
    : _registry(std::move(registry)), _content(std::move(contentRoot)) {
  AddLoader<Template>([](const nlohmann::json& document, AssetSource& source) {
    return TemplateParser(source).Parse(document);
  });
}

ResourceStore::~ResourceStore() = default;

void ResourceStore::ClearCache() {
  _cache.clear();
  _pathsOf.clear();
}

std::shared_ptr<const void> ResourceStore::LoadErased(std::type_index type, std::string_view path,
                                                      std::string& error) {
  std::vector<AssetError> errors;
  auto asset = TryLoadErased(type, path, errors);
  error.clear();
  for (const auto& e : errors) error += (error.empty() ? "" : "; ") + (e.file.empty() ? e.problem : e.Message());
  return asset;
}

std::string ResourceStore::PathOf(const void* asset) const {
  const auto it = _pathsOf.find(asset);
  return it != _pathsOf.end() ? it->second : std::string();
}

std::shared_ptr<const void> ResourceStore::TryLoadErased(std::type_index type, std::string_view path,
                                                         std::vector<AssetError>& errors) {
  const Key key{std::string(path), type};
  if (const auto it = _cache.find(key); it != _cache.end()) return it->second;
  if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
    errors.push_back({"", "", "\"" + key.first + "\" includes itself (" + CycleThrough(key) + ")"});
    return nullptr;
  }
  _loading.push_back(key);
  std::shared_ptr<const void> asset;
  try {
    asset = LoadUncached(type, key.first, errors);
  } catch (const std::exception& e) {
    errors.push_back({key.first + ".json", "", std::string("loading failed: ") + e.what()});
    asset = nullptr;
  }
  _loading.pop_back();
  if (asset == nullptr) {
    if (errors.empty()) errors.push_back({key.first + ".json", "", "the asset could not be loaded"});
    return nullptr;
  }
  _cache[key] = asset;
  _pathsOf[asset.get()] = key.first;
  return asset;
}

std::optional<fs::path> ResourceStore::ExistingFile(std::string_view path, std::string& problem) const {
  auto file = _content.Resolve(path, ".json", problem);
  if (!file) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) {
    problem = "missing asset \"" + std::string(path) + "\" (no file " + std::string(path) + ".json in the content folder " +
              _content.Root().string() + ")";
    return std::nullopt;
  }
  return file;
}

std::string ResourceStore::ProblemBeforeLoading(std::string_view path) const {
  std::string problem;
  ExistingFile(path, problem);
  return problem;
}

std::shared_ptr<const void> ResourceStore::LoadUncached(std::type_index type, const std::string& path,
                                                        std::vector<AssetError>& errors) {
  std::string problem;
  const auto file = ExistingFile(path, problem);
  if (!file) {
    errors.push_back({"", "", problem});
    return nullptr;
  }
  const std::string displayName = path + ".json";
  // A copy: nested loads may add loaders while this one runs.
  const ErasedLoader* found = FindLoader(type);
  const ErasedLoader loader = found != nullptr ? *found : ErasedLoader();
  if (!loader) {
    errors.push_back({displayName, "", "no loader for assets of this type (register the record or add a loader)"});
    return nullptr;
  }
  AssetError parseError;
  const auto document = JsonFile::Read(*file, displayName, parseError);
  if (!document) {
    errors.push_back(parseError);
    return nullptr;
  }
  AssetSource source{path, displayName, *this, errors};
  auto asset = loader(*document, source);
  return errors.empty() ? asset : nullptr;
}

const ResourceStore::ErasedLoader* ResourceStore::FindLoader(std::type_index type) {
  for (const auto& [t, loader] : _loaders)
    if (t == type) return &loader;
  const RecordType* record = _registry->FindRecord(type);
  if (record == nullptr) return nullptr;
  _loaders.emplace_back(type, [record](const nlohmann::json& document, AssetSource& source) -> std::shared_ptr<const void> {
    if (!document.is_object()) {
      source.errors.push_back(
          {source.file, "", "expected an object with the fields of " + record->Name() + ", found " + DescribeJson(document)});
      return nullptr;
    }
    std::shared_ptr<void> instance = record->Create();
    ReadContext context(source.store.Registry(), &source.store, source.file);
    ReadFieldsFrom(record->Fields(), instance.get(), document, context, record->Name());
    if (context.HasErrors()) {
      source.errors.insert(source.errors.end(), context.Errors().begin(), context.Errors().end());
      return nullptr;
    }
    return instance;
  });
  return &_loaders.back().second;
}

std::string ResourceStore::CycleThrough(const Key& key) const {
  std::string chain;
  const auto first = std::find(_loading.begin(), _loading.end(), key);
  for (auto it = first; it != _loading.end(); ++it) chain += it->first + " -> ";
  return chain + key.first;
}

}  // namespace engine::assets
