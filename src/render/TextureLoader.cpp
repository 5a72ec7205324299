/*
 * Turns a texture's JSON document into pixels for the resource store: an object with an image key
 * is read from a PNG, and anything else goes to the pattern reader. Each failure adds one entry to
 * source.errors and returns null.
 */
#include "render/TextureLoader.h"

#include <filesystem>

#include "engine/assets/ResourceStore.h"
#include "render/TextureImage.h"

namespace render {

namespace {

std::shared_ptr<const TextureImage> LoadFromImage(const nlohmann::json& document, engine::assets::AssetSource& source) {
  // Indexing a const JSON object requires the key to exist, which LoadTexture checks before
  // calling.
  const nlohmann::json& image = document["image"];
  if (!image.is_string()) {
    source.errors.push_back({source.file, "/image", "expected the resource path of a PNG image, found " + image.dump()});
    return nullptr;
  }
  std::string refused;
  const auto file = source.store.ResolveFile(image.get<std::string>(), ".png", refused);
  if (!file) {
    source.errors.push_back({source.file, "/image", refused});
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(*file)) {
    source.errors.push_back({source.file, "/image", "the image " + image.get<std::string>() + ".png does not exist"});
    return nullptr;
  }
  auto texture = std::make_shared<TextureImage>();
  std::string problem;
  if (!TextureImage::FromImageFile(file->string(), *texture, problem)) {
    // This error names the PNG with an empty pointer, because the JSON was accepted and the
    // problem lies in the image.
    source.errors.push_back({image.get<std::string>() + ".png", "", problem});
    return nullptr;
  }
  return texture;
}

std::shared_ptr<const TextureImage> LoadTexture(const nlohmann::json& document, engine::assets::AssetSource& source) {
  if (document.is_object() && document.contains("image")) return LoadFromImage(document, source);
  auto texture = std::make_shared<TextureImage>();
  std::string jsonPath;
  std::string problem;
  if (!TextureImage::FromPattern(document, *texture, jsonPath, problem)) {
    source.errors.push_back({source.file, jsonPath, problem});
    return nullptr;
  }
  return texture;
}

}  // namespace

void TextureLoader::Register(engine::assets::ResourceStore& store) {
  // The type given here matches the Load<TextureImage> call in TextureCache::Get.
  store.AddLoader<TextureImage>(&LoadTexture);
}

}  // namespace render
