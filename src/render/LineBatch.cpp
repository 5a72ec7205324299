/*
 * Turns debug lines into coloured vertex pairs and draws them with a small shader of its own. The
 * constructor builds the program and records the vertex layout once; each Draw refills the CPU
 * list, copies it to the buffer and issues one draw call. Both the list and the buffer keep their
 * storage between calls.
 */
#include "render/LineBatch.h"

#include "render/GlApi.h"

#include "engine/core/Log.h"

namespace render {

namespace {

const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace

LineBatch::LineBatch() {
  std::string error;
  if (!_program.Build("collider outlines", kVertex, kFragment, error)) engine::core::Log::Error(error);
  _viewProjection = _program.Uniform("uViewProjection");
  glGenVertexArrays(1, &_vertexArray);
  glGenBuffers(1, &_buffer);
  glBindVertexArray(_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment along with the layout, so Draw only
  // has to bind the vertex array. A vertex is six floats: the position at byte 0, the colour at
  // byte 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

LineBatch::~LineBatch() {
  glDeleteBuffers(1, &_buffer);
  glDeleteVertexArrays(1, &_vertexArray);
}

void LineBatch::Draw(std::span<const engine::physics::DebugLine> lines, const common::Mat4& viewProjection) {
  if (!Ready() || lines.empty()) return;
  _vertices.clear();
  for (const auto& line : lines) {
    // Solid colliders green, trigger volumes orange.
    const float r = line.trigger ? 1.0f : 0.2f;
    const float g = line.trigger ? 0.6f : 1.0f;
    const float b = line.trigger ? 0.1f : 0.3f;
    _vertices.push_back({line.from.x, line.from.y, line.from.z, r, g, b});
    _vertices.push_back({line.to.x, line.to.y, line.to.z, r, g, b});
  }
  const std::size_t bytes = _vertices.size() * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  if (bytes > _capacity) {
    // Doubling leaves room to grow. Ten lines are 20 vertices of 24 bytes, 480 in all, so 960 are
    // reserved; 20 lines still fit, and 21 (1008 bytes) reserve 2016.
    _capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
  _program.Use();
  glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m.data());
  glBindVertexArray(_vertexArray);
  // Without the depth test, outlines show through the surfaces in front of them. The test is on
  // after the call, whatever it was before.
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_vertices.size()));
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace render
