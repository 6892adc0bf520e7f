#pragma once
// A linked GLSL program with cached uniform locations.
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bh::render::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  // Copying is disabled because two objects would otherwise hold the same GL program name.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with `error` holding the driver's log.
  // `fragmentDefines` (lines such as "#define X\n") follow the fragment
  // source's #version line.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error,
             const char* fragmentDefines = nullptr);
  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  GLint location(const char* uniform);
  // glUniform writes to whichever program is current, so use() must come before any of these
  // overloads.
  void set(const char* u, int v) { glUniform1i(location(u), v); }
  void set(const char* u, float v) { glUniform1f(location(u), v); }
  void set(const char* u, const glm::vec2& v) { glUniform2f(location(u), v.x, v.y); }
  void set(const char* u, const glm::vec3& v) { glUniform3f(location(u), v.x, v.y, v.z); }
  void set(const char* u, const glm::vec4& v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
  void set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  // Two equal strings at different addresses make separate entries, so names should be string
  // literals.
  std::unordered_map<const char*, GLint> locations_;  // keyed by the literal's address
};

}  // namespace bh::render::gl
