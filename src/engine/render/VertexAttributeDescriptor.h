#pragma once

#include <cstdint>

namespace engine::render {

enum class VertexAttribute : std::uint8_t { Position, Normal, TexCoord0 };

enum class VertexAttributeFormat : std::uint8_t { Float32 };

// One attribute of a mesh's vertex layout. Every attribute lives in stream 0.
struct VertexAttributeDescriptor {
  VertexAttribute attribute = VertexAttribute::Position;
  VertexAttributeFormat format = VertexAttributeFormat::Float32;
  int dimension = 3;
  int stream = 0;

  constexpr bool operator==(const VertexAttributeDescriptor&) const = default;
};

}  // namespace engine::render
