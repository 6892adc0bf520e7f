/*
 * Turns vertex and fragment source into a linked GL program and looks up its uniforms. A build
 * compiles both stages, fixes the attribute slots and links, and replaces the held program only
 * when all of that worked. The calls need a current GL context, and the uniform setters act on the
 * program in use, so use() comes first.
 */
#include "platform/render/gl/gl_program.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace bh::render::gl {
namespace {

// `defines` go right after the source's first line (its #version).
GLuint compile(GLenum type, const char* source, const char* defines, std::string* log) {
  GLuint shader = glCreateShader(type);
  const std::string_view text(source);
  // GLSL wants #version first, so the source is cut at its first newline into head, defines and
  // rest. A one-line source leaves an empty rest.
  const std::size_t firstLine = defines ? std::min(text.find('\n'), text.size()) : text.size();
  const std::string head = std::string(text.substr(0, firstLine)) + (defines ? "\n" : "");
  const char* parts[] = {head.c_str(), defines ? defines : "", source + std::min(firstLine + 1, text.size())};
  glShaderSource(shader, defines ? 3 : 1, defines ? parts : &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so text.data() is a valid string even when the driver has no log.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    *log = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error,
                    const char* fragmentDefines) {
  std::string log;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, nullptr, &log);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentDefines, &log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (error) *error = std::string(name) + ": " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slots take effect at linking, so they are bound before it.
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aNormal");
  glBindAttribLocation(program, 2, "aUv");
  glBindAttribLocation(program, 3, "aColor");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    if (error) *error = std::string(name) + ": link: " + text.data();
    glDeleteProgram(program);
    return false;
  }
  // The old program's cached locations mean nothing in the new one, so both go together.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  locations_.clear();
  return true;
}

GLint Program::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, uniform);
  // A missing uniform caches -1, which glUniform calls ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace bh::render::gl
