/*
 * Uploads a caller's vertices into one dynamic vertex buffer and draws them as triangles, with the
 * red channel of the bound texture scaling the vertex alpha. The constructor compiles the program
 * and records the attribute layout in a vertex array once, so Draw has only to refill the buffer
 * and set uniforms, blend and depth state. Construction, drawing and destruction all need a
 * current GL context.
 */
#include "render/SpriteBatch.h"

#include <cstddef>

#include "render/CoverageTexture.h"
#include "render/GlApi.h"

namespace render {

namespace {

const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uCoverage;
out vec4 fragColor;
void main() {
  float coverage = texture(uCoverage, vUv).r;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

using Vertex = engine::render::SpriteVertex;

}  // namespace

SpriteBatch::SpriteBatch() {
  // A failed build leaves both GL names at 0; the destructor can still run, because deleting name
  // 0 does nothing in GL.
  if (!_program.Build("sprites", kVertex, kFragment, _error)) return;
  _viewProjection = _program.Uniform("uViewProjection");
  _coverage = _program.Uniform("uCoverage");
  glGenVertexArrays(1, &_vertexArray);
  glGenBuffers(1, &_buffer);
  glBindVertexArray(_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(0);
  // The vertex array remembers _buffer by name here, so Draw can reallocate its storage without
  // repeating these calls.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SpriteBatch::~SpriteBatch() {
  glDeleteBuffers(1, &_buffer);
  glDeleteVertexArrays(1, &_vertexArray);
}

void SpriteBatch::Draw(std::span<const Vertex> vertices, const CoverageTexture& coverage,
                       const common::Mat4& viewProjection, bool additive) {
  if (!Ready() || vertices.empty()) return;
  const std::size_t bytes = vertices.size_bytes();
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  if (bytes > _capacity) {
    // Doubling leaves headroom: 1000 bytes allocate 2000, so a later 1500 reuses them, while 2500
    // reallocates to 5000.
    _capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  _program.Use();
  glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m.data());
  glUniform1i(_coverage, 0);
  coverage.Bind(0);
  glEnable(GL_BLEND);
  if (additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDepthMask(GL_FALSE);
  glBindVertexArray(_vertexArray);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++_drawCalls;
  glBindVertexArray(0);
  // Depth writes go back on because glClear also obeys the mask and would otherwise leave the
  // depth buffer as it was.
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace render
