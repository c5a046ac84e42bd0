#pragma once
// OpenGL helpers for engine/window's own sources (never included outside this folder): programs built
// from GLSL texts, and the engine's matrices handed over as they are (column-major already).
#include <epoxy/gl.h>

#include <string>

#include "engine/base/Math.h"

namespace engine::gl {

// Compiles and links; 0 with the driver's log in `error` on failure.
GLuint buildProgram(const char* vertex, const char* fragment, std::string* error);

inline void setMatrix(GLint location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}
inline void setColor(GLint location, Color c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
inline void setVec4(GLint location, float x, float y, float z, float w) {
  if (location >= 0) glUniform4f(location, x, y, z, w);
}

// A framebuffer with a colour texture and a depth-stencil texture (the scene at render scale).
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  // (Re)made at that size; false when the driver refuses it.
  bool ensure(int w, int h, bool withDepth);
  void release();
};

}  // namespace engine::gl
