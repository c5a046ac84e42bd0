/*
 * Builds GL programs from source text and manages an off-screen framebuffer with its textures.
 * Both give back whatever they had created when a step fails, so a caller sees either a complete
 * object or zero names. The calls work on the current GL context, which must be set beforehand.
 */
#include "engine/window/Gl.h"

#include <vector>

namespace engine::gl {

namespace {
// True when the shader or program built; else its log goes to `error`.
template <class GetIv, class GetLog>
bool built(GLuint object, GLenum status, GetIv getIv, GetLog getLog, std::string* error) {
  // The query functions are parameters so that shaders and programs share this code. `error` is
  // written only on failure.
  GLint ok = 0;
  getIv(object, status, &ok);
  if (ok) return true;
  GLint n = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &n);
  // The extra zeroed byte keeps the text terminated even when the driver reports a log length of
  // 0, which then gives an empty string.
  std::vector<char> log(static_cast<std::size_t>(n) + 1);
  getLog(object, n, nullptr, log.data());
  if (error) *error = log.data();
  return false;
}

GLuint compile(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  if (!built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, error)) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Stops at the first stage that fails, so `error` holds the log of that stage alone, and the
// vertex shader is deleted if the fragment shader does not compile.
GLuint buildProgram(const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion; GL frees it together with the program, so no
  // separate handle has to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, error)) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Cheap to call every frame: a matching size returns at once, and any other size rebuilds
// everything. New textures have undefined content until drawn or cleared. The default framebuffer
// is bound after a rebuild, so the caller binds fbo itself.
bool Target::ensure(int w, int h, bool withDepth) {
  if (fbo && w == width && h == height) return true;
  release();
  width = w;
  height = h;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (withDepth) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Zeroing the names and size here means the next call tries again instead of taking the early
  // return.
  if (!ok) release();
  return ok;
}

// Resetting the names makes a second call harmless and makes ensure() rebuild. depth is 0 for a
// target made without one.
void Target::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteTextures(1, &depth);
  fbo = color = depth = 0;
  width = height = 0;
}

}  // namespace engine::gl
