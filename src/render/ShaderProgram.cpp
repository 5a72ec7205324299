/*
 * Compiles a vertex and a fragment source, links them and keeps the resulting GL program. Build
 * runs the stages in order and stops at the first failure, putting the stage and GL's log into the
 * error text. The new program is stored only after a successful link, so an id of 0 means there is
 * nothing to draw with. Uniform and Use work on the program from the last successful Build.
 */
#include "render/ShaderProgram.h"

#include "render/GlApi.h"

#include <utility>
#include <vector>

namespace render {

namespace {

#ifdef COIL_GL_ES
constexpr const char* kVersionLine = "#version 300 es";
constexpr const char* kVertexHeader = "#version 300 es\n";
// ES fragment shaders have no default float precision.
constexpr const char* kFragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersionLine = "#version 330 core";
constexpr const char* kVertexHeader = "#version 330 core\n";
constexpr const char* kFragmentHeader = "#version 330 core\n";
#endif

// Leading blanks and line breaks are skipped, so a raw string that starts on a new line is caught
// too.
bool BringsItsOwnVersion(std::string_view source) {
  const std::size_t start = source.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && source.substr(start).starts_with("#version");
}

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the closing zero. An empty log may report 0, so at least one
  // zeroed character is kept for the conversion to a string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  // GL joins the two strings into one source, which puts the version line first, where GLSL
  // requires it.
  const char* parts[] = {stage == GL_VERTEX_SHADER ? kVertexHeader : kFragmentHeader, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* ShaderProgram::VersionLine() { return kVersionLine; }

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  if (_program != 0) glDeleteProgram(_program);
  _program = 0;
}

bool ShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  // The old program goes first, so a failed rebuild leaves the object empty rather than on its
  // earlier shaders.
  Release();
  for (const auto& [stage, source] : {std::pair{"vertex", vertexSource}, std::pair{"fragment", fragmentSource}}) {
    if (BringsItsOwnVersion(source)) {
      error = std::string(name) + ": " + stage + " shader: the source has its own #version line; the program adds it";
      return false;
    }
  }
  std::string log;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (vertex == 0) {
    error = std::string(name) + ": vertex shader: " + log;
    return false;
  }
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fragment == 0) {
    // The vertex shader has already compiled by now and would leak if it were not deleted here.
    glDeleteShader(vertex);
    error = std::string(name) + ": fragment shader: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Shaders still attached are only marked for deletion; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + ": link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  _program = program;
  return true;
}

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

void ShaderProgram::Use() const { glUseProgram(_program); }

}  // namespace render
