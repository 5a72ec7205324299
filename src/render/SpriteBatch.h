#pragma once

#include <cstddef>
#include <span>

#include "common/Mat4.h"
#include "engine/render/SpriteVertex.h"
#include "render/ShaderProgram.h"

namespace render {

class CoverageTexture;

// Draws a triangle list of sprite vertices (particles, world text, a screen overlay) in one
// call: each vertex's colour, its alpha times the coverage texture. Depth is tested but not
// written, so sprites never hide one another or what stands behind them. Its buffer grows to
// the largest batch and is reused.
class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  bool Ready() const { return _program.Id() != 0; }
  const std::string& Error() const { return _error; }
  // `additive` adds light (sparks) instead of covering what is behind.
  void Draw(std::span<const engine::render::SpriteVertex> vertices, const CoverageTexture& coverage,
            const common::Mat4& viewProjection, bool additive = false);
  int LastDrawCalls() const { return _drawCalls; }
  void ResetStats() { _drawCalls = 0; }

 private:
  ShaderProgram _program;
  std::string _error;
  int _viewProjection = -1;
  int _coverage = -1;
  unsigned _vertexArray = 0;
  unsigned _buffer = 0;
  std::size_t _capacity = 0;
  int _drawCalls = 0;
};

}  // namespace render
