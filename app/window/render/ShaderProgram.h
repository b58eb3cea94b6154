// A linked shader program. Sources are written once, without a version
// line; the header is chosen for the context (desktop 3.3 core or ES 3.0).
#pragma once

#include <string>
#include <string_view>

#include "app/window/render/Gl.h"

namespace fl::window {

enum class GlFlavour { Core33, Es30 };

// The version header (and default precision for ES) that goes before a source.
std::string shaderHeader(GlFlavour flavour);

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // Throws std::runtime_error with the compiler's log on failure.
  ShaderProgram(GlFlavour flavour, std::string_view vertexSource, std::string_view fragmentSource);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace fl::window
