#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "common/Mat4.h"
#include "engine/physics/DebugLine.h"
#include "render/ShaderProgram.h"

namespace render {

// Draws world-space line segments (collider outlines) in one call, solid colliders and
// trigger volumes in two colours, over the scene. Its buffers grow to the largest batch and
// are reused.
class LineBatch {
 public:
  LineBatch();
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  bool Ready() const { return _program.Id() != 0; }
  void Draw(std::span<const engine::physics::DebugLine> lines, const common::Mat4& viewProjection);

 private:
  struct Vertex {
    float x, y, z;
    float r, g, b;
  };
  ShaderProgram _program;
  int _viewProjection = -1;
  unsigned _vertexArray = 0;
  unsigned _buffer = 0;
  std::size_t _capacity = 0;
  std::vector<Vertex> _vertices;
};

}  // namespace render
