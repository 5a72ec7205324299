#pragma once

#include <string>
#include <string_view>

namespace render {

// A linked vertex + fragment program. Compile errors come back as text, never as a crash.
//
// Sources are written without a `#version` line: the program puts the header of the GL it is
// built for in front of each stage (GLSL 3.30 core on the desktop, GLSL ES 3.00 with default
// precisions in the browser), so one source serves both builds.
class ShaderProgram {
 public:
  // The `#version` line of the shading language this build targets, for code that builds its
  // own shaders (the screens' back end).
  static const char* VersionLine();

  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with `error` naming the stage and the compiler's log, or a source that brings its
  // own `#version` line; the program stays empty.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);

  unsigned Id() const { return _program; }
  // -1 for a uniform the program does not use (GL ignores writes to -1).
  int Uniform(const char* name) const;
  void Use() const;

 private:
  void Release();

  unsigned _program = 0;
};

}  // namespace render
