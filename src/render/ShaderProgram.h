#pragma once

#include <string>
#include <string_view>

namespace render {

// A linked vertex + fragment program. Compile errors come back as text, never as a crash.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with `error` naming the stage and the compiler's log; the program stays empty.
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
