#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "common/LayerType.h"
#include "engine/assets/LayerNames.h"

namespace engine::physics {

// Names of the 32 physics layers and the collision matrix that decides which layer pairs
// produce trigger contacts. Queries are not filtered by the matrix, only by their own masks.
//
// The game's table lives in the content file "Configs/PhysicsLayers":
//   {
//     "layers": {"Default": 0, "Snake": 6, ..., "Ground": 10, "Food": 11},
//     "ignoredPairs": [["SnakePart", "SnakePart"], ["Ground", "*"]],   // "*": every layer
//     "queriesHitTriggers": true
//   }
// Pairs not listed produce contacts.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  // Where the game's table lives in the content folder.
  static constexpr const char* kResourcePath = "Configs/PhysicsLayers";

  // The built-in layer names (those of LayerType), every pair colliding, queries hitting
  // triggers.
  PhysicsLayers() = default;

  // Throws std::runtime_error naming the file (as `displayName`, the path itself when empty),
  // the JSON path and the problem; a missing file is a problem like a malformed one.
  static PhysicsLayers Load(const std::filesystem::path& file, const std::string& displayName = "");
  static PhysicsLayers Parse(std::string_view text, std::string_view sourceName);

  // Empty for an unnamed or out-of-range layer.
  const std::string& Name(int layer) const;
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  void SetName(int layer, std::string name);
  const assets::LayerNames& Names() const { return _names; }
  // Writes all 32 names into the table that data files are read with.
  void CopyNamesTo(assets::LayerNames& target) const;
  // The names of the content folder's layer file into `target`, before any content is read;
  // false, leaving `target` as it was, when the file is missing or malformed (the physics
  // world reports a malformed file when it loads it).
  static bool CopyContentNamesTo(const std::filesystem::path& contentRoot, assets::LayerNames& target);
 private:
  static PhysicsLayers FromJson(const nlohmann::json& root, std::string_view sourceName);

 public:
  // The mask of the named layers; unknown names add nothing.
  common::LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

  bool Collides(int layerA, int layerB) const;
  void SetCollides(int layerA, int layerB, bool collides);
  // The layers that `layer` produces contacts with.
  common::LayerMask CollisionMask(int layer) const;

  bool QueriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

  bool operator==(const PhysicsLayers& other) const;

 private:
  static constexpr common::LayerMask kAll = ~common::LayerMask{0};

  assets::LayerNames _names;
  std::array<common::LayerMask, kCount> _matrix{kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll,
                                                kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll,
                                                kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll};
  bool _queriesHitTriggers = true;
};

}  // namespace engine::physics
