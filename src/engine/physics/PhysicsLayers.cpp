/*
 * Reads the layer table from JSON and answers which layers collide. Load and Parse differ only in
 * where the text comes from; both hand the parsed root to FromJson, which starts from the built-in
 * table and lets each key present override its part. Names are read before ignored pairs, because
 * pairs refer to layers by name. A problem in the data is thrown as a runtime_error, so a caller
 * never receives a half-read table. The matrix holds one mask per layer and is kept symmetric by
 * SetCollides.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"

namespace engine::physics {

using common::LayerMask;

namespace {

bool InRange(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }

[[noreturn]] void Fail(std::string_view source, const std::string& where, const std::string& problem) {
  throw std::runtime_error(std::string(source) + ": " + where + ": " + problem);
}

}  // namespace

const std::string& PhysicsLayers::Name(int layer) const { return _names.NameOf(layer); }

int PhysicsLayers::NameToLayer(std::string_view name) const { return _names.IndexOf(name); }

void PhysicsLayers::SetName(int layer, std::string name) {
  if (InRange(layer)) _names.Set(layer, std::move(name));
}

void PhysicsLayers::CopyNamesTo(assets::LayerNames& target) const {
  for (int layer = 0; layer < kCount; ++layer) target.Set(layer, _names.NameOf(layer));
}

// Load finishes before the first name is copied, so a failure leaves the target untouched.
bool PhysicsLayers::CopyContentNamesTo(const std::filesystem::path& contentRoot, assets::LayerNames& target) {
  const std::filesystem::path file = contentRoot / (std::string(kResourcePath) + ".json");
  try {
    Load(file, std::string(kResourcePath) + ".json").CopyNamesTo(target);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool PhysicsLayers::operator==(const PhysicsLayers& other) const {
  for (int layer = 0; layer < kCount; ++layer)
    if (Name(layer) != other.Name(layer)) return false;
  return _matrix == other._matrix && _queriesHitTriggers == other._queriesHitTriggers;
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  // An unknown name gives layer -1, which must add no bit to the mask.
  for (const std::string_view name : names) mask |= common::MaskOfLayer(NameToLayer(name));
  return mask;
}

bool PhysicsLayers::Collides(int layerA, int layerB) const {
  if (!InRange(layerA) || !InRange(layerB)) return false;
  return (_matrix[static_cast<std::size_t>(layerA)] & common::MaskOfLayer(layerB)) != 0;
}

// Writes both rows so that Collides gives the same answer in either order: turning off 6 and 10
// clears bit 10 of row 6 and bit 6 of row 10. For a layer with itself both writes hit the same
// bit.
void PhysicsLayers::SetCollides(int layerA, int layerB, bool collides) {
  if (!InRange(layerA) || !InRange(layerB)) return;
  auto& rowA = _matrix[static_cast<std::size_t>(layerA)];
  auto& rowB = _matrix[static_cast<std::size_t>(layerB)];
  if (collides) {
    rowA |= common::MaskOfLayer(layerB);
    rowB |= common::MaskOfLayer(layerA);
  } else {
    rowA &= ~common::MaskOfLayer(layerB);
    rowB &= ~common::MaskOfLayer(layerA);
  }
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
  return InRange(layer) ? _matrix[static_cast<std::size_t>(layer)] : 0;
}

PhysicsLayers PhysicsLayers::Load(const std::filesystem::path& file, const std::string& displayName) {
  const std::string name = displayName.empty() ? file.generic_string() : displayName;
  assets::AssetError error;
  const auto root = assets::JsonFile::Read(file, name, error);
  if (!root) throw std::runtime_error(error.Message());
  return FromJson(*root, name);
}

namespace {

void ReadNames(const nlohmann::json& layers, std::string_view source, PhysicsLayers& out) {
  if (!layers.is_object()) Fail(source, "/layers", "expected an object of layer names and numbers");
  // The listed names replace the built-in ones altogether, so an empty object leaves every layer
  // unnamed. Clearing first also lets the check for a taken number below see only names from this
  // source.
  for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) out.SetName(layer, "");
  for (const auto& [name, number] : layers.items()) {
    const std::string where = "/layers/" + name;
    // An empty name marks an unnamed layer, and "*" stands for every layer in ignored pairs, so
    // neither can name one.
    if (name.empty() || name == "*") Fail(source, where, "a layer needs a name other than \"\" and \"*\"");
    if (!number.is_number_integer()) Fail(source, where, "expected a layer number from 0 to 31");
    // Kept wide until the range check: narrowed to 32 bits first, 4294967302 would pass as layer
    // 6.
    const auto layer = number.get<long long>();
    if (layer < 0 || layer >= PhysicsLayers::kCount)
      Fail(source, where, "layer number " + std::to_string(layer) + " is outside 0 to 31");
    const auto index = static_cast<int>(layer);
    if (!out.Name(index).empty())
      Fail(source, where, "layer " + std::to_string(layer) + " is already named \"" + out.Name(index) + "\"");
    out.SetName(index, name);
  }
}

// A layer of an ignored pair: its number, or -1 for "*".
int ReadPairLayer(const nlohmann::json& value, const std::string& where, std::string_view source,
                  const PhysicsLayers& layers) {
  if (!value.is_string()) Fail(source, where, "expected a layer name");
  const auto name = value.get<std::string>();
  if (name == "*") return -1;
  const int layer = layers.NameToLayer(name);
  // Only names known by now resolve, either from "layers" or, without that key, the built-in ones.
  if (layer < 0) Fail(source, where, "unknown layer \"" + name + "\"");
  return layer;
}

void ReadIgnoredPairs(const nlohmann::json& pairs, std::string_view source, PhysicsLayers& out) {
  if (!pairs.is_array()) Fail(source, "/ignoredPairs", "expected an array of [layer, layer] pairs");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string where = "/ignoredPairs/" + std::to_string(i);
    const auto& pair = pairs[i];
    if (!pair.is_array() || pair.size() != 2) Fail(source, where, "expected [layer, layer]");
    const int a = ReadPairLayer(pair[0], where + "/0", source, out);
    const int b = ReadPairLayer(pair[1], where + "/1", source, out);
    // A side of -1 matches every index. With "Ground" as layer 10, ["Ground", "*"] matches x = 10
    // with all 32 values of y, 10 itself included, and SetCollides mirrors each into the other
    // row.
    for (int x = 0; x < PhysicsLayers::kCount; ++x)
      for (int y = 0; y < PhysicsLayers::kCount; ++y)
        if ((a < 0 || a == x) && (b < 0 || b == y)) out.SetCollides(x, y, false);
  }
}

}  // namespace

PhysicsLayers PhysicsLayers::Parse(std::string_view text, std::string_view sourceName) {
  assets::AssetError error;
  const auto root = assets::JsonFile::Parse(std::string(text), std::string(sourceName), error);
  if (!root) throw std::runtime_error(error.Message());
  return FromJson(*root, sourceName);
}

PhysicsLayers PhysicsLayers::FromJson(const nlohmann::json& root, std::string_view sourceName) {
  if (!root.is_object()) Fail(sourceName, "/", "expected an object");
  // An unknown key is an error, so a misspelt one cannot silently leave the defaults in force.
  for (const auto& [key, value] : root.items())
    if (key != "layers" && key != "ignoredPairs" && key != "queriesHitTriggers")
      Fail(sourceName, "/" + key, "unknown field");

  PhysicsLayers layers;
  // Must come before the ignored pairs, whose names are looked up in the table filled here.
  if (root.contains("layers")) ReadNames(root["layers"], sourceName, layers);
  if (root.contains("ignoredPairs")) ReadIgnoredPairs(root["ignoredPairs"], sourceName, layers);
  if (root.contains("queriesHitTriggers")) {
    if (!root["queriesHitTriggers"].is_boolean()) Fail(sourceName, "/queriesHitTriggers", "expected true or false");
    layers.SetQueriesHitTriggers(root["queriesHitTriggers"].get<bool>());
  }
  return layers;
}

}  // namespace engine::physics
