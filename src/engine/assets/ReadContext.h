#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/LazyAsset.h"
#include "engine/assets/PendingReference.h"

namespace engine::assets {

class TypeRegistry;
class LayerNames;
class EnumType;
struct CheckedComponent;

// The state of reading fields from one data file: where in the JSON we are (for messages),
// the problems found so far, the types and layer names, the asset loader for asset
// references, and the object references waiting to be resolved.
// Reading goes on after a problem, so one pass reports every problem of a file.
class ReadContext {
 public:
  ReadContext(const TypeRegistry& registry, IAssetLoader* assets, std::string file, std::string basePath = "");

  const TypeRegistry& Registry() const { return _registry; }
  const LayerNames& Layers() const;
  // The enum names of a registered enum type; nullptr when it was never registered.
  const EnumType* FindEnum(std::type_index type) const;
  // The registered name of a component or record class, or `fallback`.
  std::string ClassNameOf(std::type_index type, std::string_view fallback) const;
  const std::string& File() const { return _file; }

  // Switches the file and JSON pointer that later messages name (override layers of a
  // template come from the file that includes it).
  void SetLocation(std::string_view file, std::string_view basePath);

  // RAII step into an object key or array index of the JSON.
  class PathScope {
   public:
    PathScope(ReadContext& context, std::string_view key);
    PathScope(ReadContext& context, std::size_t index);
    ~PathScope();
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    ReadContext& _context;
  };
  // The key is kept, not copied, until the step ends (a key of the JSON being read, or a
  // literal): a temporary string cannot be given.
  PathScope At(std::string_view key) { return PathScope(*this, key); }
  PathScope At(const char* key) { return PathScope(*this, std::string_view(key)); }
  PathScope At(std::string&& key) = delete;
  PathScope At(std::size_t index) { return PathScope(*this, index); }

  // The JSON pointer of the current position, such as "/components/0/fields/speed".
  std::string JsonPath() const;
  void Fail(std::string problem);
  bool HasErrors() const { return !_errors.empty(); }
  const std::vector<AssetError>& Errors() const { return _errors; }
  // A value that loads but lies outside what the field is meant for (see FieldRange).
  void Warn(std::string problem);
  const std::vector<AssetError>& Warnings() const { return _warnings; }
  // Adds what reading a component found before, as reading it again would.
  void Replay(const CheckedComponent& checked, int scopeOffset);

  // The asset of type T at the resource path; nullptr (and a recorded problem) when it cannot
  // be loaded.
  template <class T>
  std::shared_ptr<const T> LoadAsset(const std::string& path);
  // The same asset as a reference loaded at its first use; the path and the file's presence
  // are checked now.
  template <class T>
  LazyAsset<T> LazyAssetAt(const std::string& path);

  // Object references are only meaningful inside a template being instantiated.
  bool AllowsReferences() const { return _allowReferences; }
  void AllowReferences(int scope) { _allowReferences = true; _scope = scope; }
  void SetReferenceScope(int scope) { _scope = scope; }
  // Starts reading the fields of `owner` at the current JSON position. References are kept
  // per owner and field path, so a later layer (an override) that sets the same field again
  // replaces the reference read before instead of leaving it pointing at replaced storage.
  void BeginOwner(const void* owner);
  // Drops the references read earlier at the current field path (and below it, for a value
  // such as an array whose elements are replaced as a whole).
  void DropReferencesHere(bool includeNested);
  void AddReference(PendingReference reference);
  std::vector<PendingReference>& References() { return _references; }

 private:
  const TypeRegistry& _registry;
  IAssetLoader* _assets;
  std::string _file;
  std::string _basePath;
  // The open steps of the JSON pointer below _basePath. Most steps of a file end without a
  // message naming them, so the escaped text is only written out when one is wanted.
  struct Step {
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
  };
  std::vector<Step> _steps;
  std::vector<AssetError> _errors;
  std::vector<AssetError> _warnings;
  bool _allowReferences = false;
  int _scope = 0;
  const void* _slotOwner = nullptr;
  std::size_t _slotBase = 0;  // the first of _steps in the owner's part of the path
  std::vector<PendingReference> _references;

  std::shared_ptr<const void> LoadErased(std::type_index type, const std::string& path);
  // The store for a later load, or empty (with the problem recorded when there is one) when
  // the reference must load now or not at all.
  std::weak_ptr<IAssetLoader> LoaderForLater(const std::string& path, bool& failed);
  std::string SlotPath() const;
  // Appends the escaped steps from `first` on, each as "/" and its token.
  void AppendSteps(std::string& out, std::size_t first) const;
};

template <class T>
std::shared_ptr<const T> ReadContext::LoadAsset(const std::string& path) {
  return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
}

template <class T>
LazyAsset<T> ReadContext::LazyAssetAt(const std::string& path) {
  bool failed = false;
  std::weak_ptr<IAssetLoader> loader = LoaderForLater(path, failed);
  if (failed) return {};
  if (loader.expired()) return LazyAsset<T>(LoadAsset<T>(path));
  return LazyAsset<T>(path, std::move(loader));
}

// "a string \"fast\"", "the number 3.5", "an array": what a JSON value is, for messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine::assets
