/*
 * Builds shader programs from GLSL text in a live GL context and checks both outcomes of Build. On
 * success the program has a nonzero id and its uniforms can be looked up. On failure Build returns
 * false, the id stays 0, and the error starts with the program's name and the stage at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "GlTestContext.h"
#include "render/ShaderProgram.h"

namespace desktop_test {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
constexpr const char* kFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

class ShaderProgramTest : public GlTest {};

TEST_F(ShaderProgramTest, SourcesWithoutAVersionLineGetTheBuildsHeader) {
  render::ShaderProgram program;
  std::string error;
  ASSERT_TRUE(program.Build("plain", kVertex, kFragment, error)) << error;
  EXPECT_NE(program.Id(), 0u);
  EXPECT_GE(program.Uniform("uColor"), 0);
  // Searching backwards from position 0 can match only at index 0, so this is a starts-with test.
  EXPECT_EQ(std::string(render::ShaderProgram::VersionLine()).rfind("#version ", 0), 0u);
}

TEST_F(ShaderProgramTest, ASourceWithItsOwnVersionOrACompileErrorIsRefusedByName) {
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* expected;
  };
  // The first source indents its version line below an empty line, so it must be found there too.
  // The last row gives only the prefix because the rest is the compiler's own wording.
  const Case cases[] = {
      {"\n  #version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n", kFragment, "sky: vertex shader: the source has its own #version line"},
      {kVertex, "#version 300 es\nout vec4 c; void main() { c = vec4(1.0); }\n", "sky: fragment shader: the source has its own #version line"},
      {kVertex, "void main() { undeclared = 1.0; }\n", "sky: fragment shader: "},
  };
  for (const Case& c : cases) {
    render::ShaderProgram program;
    std::string error;
    EXPECT_FALSE(program.Build("sky", c.vertex, c.fragment, error));
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(program.Id(), 0u);
  }
}

}  // namespace
}  // namespace desktop_test
