/*
 * Compiles two shader stages, links them and owns the resulting program. The constructor either
 * leaves a linked program in id_ or throws with the driver's log, having deleted what it made. An
 * id_ of 0 means nothing is owned, which is how moved-from objects avoid a second delete. All of
 * it, the destructor included, needs a current OpenGL context.
 */
#include "app/window/render/ShaderProgram.h"

#include <stdexcept>
#include <utility>

namespace fl::window {

// GLSL wants the version line ahead of any other code, so this text must be the very start of the
// source. ES fragment shaders have no default precision for floats, hence the extra lines.
std::string shaderHeader(GlFlavour flavour) {
  if (flavour == GlFlavour::Es30) return "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
  return "#version 330 core\n";
}

namespace {

GLuint compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    // The log has to be read before the shader is deleted.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(GlFlavour flavour, std::string_view vertexSource, std::string_view fragmentSource) {
  const std::string header = shaderHeader(flavour);
  GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexSource));
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentSource));
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // A shader deleted while attached is only marked; it goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws never runs the destructor, so the program is deleted here.
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

}  // namespace fl::window
