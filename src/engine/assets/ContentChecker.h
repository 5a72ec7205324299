#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/ResourceStore.h"

namespace engine::assets {

// Loads content ahead of play to report every problem at once (a content tool or a test
// over content/ runs it): each file of a folder as a template, or single assets by type.
class ContentChecker {
 public:
  explicit ContentChecker(ResourceStore& store) : _store(store) {}

  // Every .json file under the folder (a resource path such as "Levels"), recursively, in
  // name order, loaded as a template. Returns the resource paths checked.
  std::vector<std::string> CheckTemplates(std::string_view folder);
  // The resource paths of every .json file under the folder, recursively, in name order; a
  // folder that is missing or refused is a problem.
  std::vector<std::string> ListFolder(std::string_view folder);

  template <class T>
  void CheckAsset(std::string_view path) {
    _store.TryLoad<T>(path, _errors);
  }

  const std::vector<AssetError>& Errors() const { return _errors; }

 private:
  ResourceStore& _store;
  std::vector<AssetError> _errors;
};

}  // namespace engine::assets
