/*
 * Loads JSON assets by path and type and shares the results. TryLoadErased looks in the cache,
 * then among the remembered failures, then at the loads in progress; after that LoadUncached finds
 * the file, parses it and runs the loader for the type. A loader can ask the store for further
 * assets, so loads nest, and _loading is the stack that shows a cycle.
 */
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
  // Only templates need a loader from the start; FindLoader makes those of registered records on
  // demand.
  AddLoader<Template>([](const nlohmann::json& document, AssetSource& source) {
    return TemplateParser(source).Parse(document);
  });
}

ResourceStore::~ResourceStore() = default;

// Loaders and the stack of running loads stay. PathOf no longer knows an asset that a holder kept,
// until it is loaded again.
void ResourceStore::ClearCache() {
  _cache.clear();
  _failed.clear();
  _pathsOf.clear();
  _warnings.clear();
}

std::shared_ptr<const void> ResourceStore::LoadErased(std::type_index type, std::string_view path,
                                                      std::string& error) {
  std::vector<AssetError> errors;
  auto asset = TryLoadErased(type, path, errors);
  // Cleared even on success, so text left by an earlier call does not look like a problem. Two
  // problems are joined as "first; second".
  error.clear();
  for (const auto& e : errors) error += (error.empty() ? "" : "; ") + e.Message();
  return asset;
}

std::string ResourceStore::PathOf(const void* asset) const {
  const auto it = _pathsOf.find(asset);
  return it != _pathsOf.end() ? it->second : std::string();
}

std::shared_ptr<const void> ResourceStore::TryLoadErased(std::type_index type, std::string_view path,
                                                         std::vector<AssetError>& errors) {
  // One path can hold several assets, one for each type it was asked for, so the type must match
  // as well.
  if (const auto it = _cache.find(path); it != _cache.end())
    for (const auto& [cachedType, cached] : it->second)
      if (cachedType == type) return cached;
  const Key key{std::string(path), type};
  if (const auto it = _failed.find(key); it != _failed.end()) {
    errors.insert(errors.end(), it->second.begin(), it->second.end());
    return nullptr;
  }
  // A key still on the stack means that its own load led back here. Going on would recurse without
  // end.
  if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
    errors.push_back({"", "", "\"" + key.first + "\" includes itself (" + CycleThrough(key) + ")"});
    return nullptr;
  }
  _loading.push_back(key);
  std::shared_ptr<const void> asset;
  std::vector<AssetError> own;
  // An exception from a loader becomes a problem of this asset. Catching it here also lets the pop
  // below run, without which the key would stay on the stack and later requests would look like
  // cycles.
  try {
    asset = LoadUncached(type, key.first, own);
  } catch (const std::exception& e) {
    own.push_back({key.first + ".json", "", std::string("loading failed: ") + e.what()});
    asset = nullptr;
  }
  _loading.pop_back();
  // Keeps the rule that a null result comes with at least one problem.
  if (asset == nullptr && own.empty()) own.push_back({key.first + ".json", "", "the asset could not be loaded"});
  // Copied to the caller before `own` may be moved into _failed.
  errors.insert(errors.end(), own.begin(), own.end());
  // If A loads B and B asks for A, the cycle seen in B is not kept for B, because A is still on
  // the stack. A's failure is kept, as the stack is empty by then.
  if (asset == nullptr) {
    // A cycle is a problem of the chain being loaded, not of the file: it is not remembered.
    if (_loading.empty() || !IncludesItself(own)) _failed[key] = std::move(own);
    return nullptr;
  }
  _cache[key.first].emplace_back(type, asset);
  // Keyed by address: the cache entry holds the asset, so the address is not reused while both
  // entries exist. ClearCache drops them together.
  _pathsOf[asset.get()] = key.first;
  return asset;
}

std::optional<fs::path> ResourceStore::ExistingFile(std::string_view path, std::string& problem) const {
  bool regular = false;
  auto file = _content.Resolve(path, ".json", problem, &regular);
  if (!file) return std::nullopt;
  // A regular file that is no link, as the walk below the content folder found it, has no
  // problem to look for.
  if (regular) return file;
  if (const std::string wrong = JsonFile::ProblemWithFile(*file); !wrong.empty()) {
    const std::string displayName = std::string(path) + ".json";
    // The comparison relies on the exact wording from JsonFile; if that text changes, a missing
    // file gets the "cannot read" message instead.
    problem = wrong == "there is no such file"
                  ? "missing asset \"" + std::string(path) + "\" (no file " + displayName + " in the content folder)"
                  : "cannot read asset \"" + std::string(path) + "\": " + displayName + ": " + wrong;
    return std::nullopt;
  }
  return file;
}

// Checks the path and the file but parses nothing, so an empty result does not promise that the
// load will succeed.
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
  // `found` points into the _loaders vector, which may move its elements when it grows.
  const ErasedLoader loader = found != nullptr ? *found : ErasedLoader();
  if (!loader) {
    errors.push_back({displayName, "", "no loader for assets of this type (register the record or add a loader)"});
    return nullptr;
  }
  AssetError parseError;
  auto parsed = JsonFile::Read(*file, displayName, parseError);
  if (!parsed) {
    errors.push_back(parseError);
    return nullptr;
  }
  const auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
  AssetSource source{path, displayName, *this, errors, &_warnings, document};
  auto asset = loader(*document, source);
  // One recorded problem is enough to discard what the loader returned; warnings do not count.
  return errors.empty() ? asset : nullptr;
}

// Loaders already in the list win over the registry, so an added loader can replace the default
// reading of a record. The pointer returned holds only until _loaders next changes.
const ResourceStore::ErasedLoader* ResourceStore::FindLoader(std::type_index type) {
  for (const auto& [t, loader] : _loaders)
    if (t == type) return &loader;
  const RecordType* record = _registry->FindRecord(type);
  if (record == nullptr) return nullptr;
  // The captured record belongs to the registry, which _registry keeps alive as long as the store.
  _loaders.emplace_back(type, [record](const nlohmann::json& document, AssetSource& source) -> std::shared_ptr<const void> {
    return ReadRecordAsset(record->Fields(), record->Create(), record->Name(), document, source);
  });
  return &_loaders.back().second;
}

std::shared_ptr<void> ReadRecordAsset(const std::vector<FieldInfo>& fields, std::shared_ptr<void> instance,
                                      const std::string& typeName, const nlohmann::json& document, AssetSource& source) {
  if (!document.is_object()) {
    source.errors.push_back(
        {source.file, "", "expected an object with the fields of " + typeName + ", found " + DescribeJson(document)});
    return nullptr;
  }
  ReadContext context(source.store.Registry(), &source.store, source.file);
  ReadFieldsFrom(fields, instance.get(), document, context, typeName);
  // Runs even after field problems, so that missing and malformed fields are reported together.
  CheckRequiredFields(fields, {&document}, context, typeName);
  // Handed over before the error check, so a record that fails still delivers its warnings.
  if (source.warnings != nullptr)
    source.warnings->insert(source.warnings->end(), context.Warnings().begin(), context.Warnings().end());
  if (context.HasErrors()) {
    source.errors.insert(source.errors.end(), context.Errors().begin(), context.Errors().end());
    return nullptr;
  }
  return instance;
}

// Recognises a cycle by the text that TryLoadErased writes, so the two must change together.
// Searching inside the message also finds it when an outer asset has wrapped it in its own words.
bool ResourceStore::IncludesItself(const std::vector<AssetError>& errors) {
  return std::any_of(errors.begin(), errors.end(),
                     [](const AssetError& e) { return e.problem.find("\" includes itself (") != std::string::npos; });
}

// Starts at the first occurrence of the key, not at the bottom of the stack: with Menu, A and B
// loading and A asked for again, the chain reads "A -> B -> A".
std::string ResourceStore::CycleThrough(const Key& key) const {
  std::string chain;
  const auto first = std::find(_loading.begin(), _loading.end(), key);
  for (auto it = first; it != _loading.end(); ++it) chain += it->first + " -> ";
  return chain + key.first;
}

}  // namespace engine::assets
