// Shader compilation and linking.
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

#ifdef TILTRALLY_GLES
// GLSL ES has no default float precision in fragment shaders, so the prefix sets one.
constexpr std::string_view kVersion = "#version 300 es\nprecision highp float;\n";
#else
constexpr std::string_view kVersion = "#version 330 core\n";
#endif

// Returns a shader the caller must delete. On failure it deletes the shader itself and throws with
// the driver's log.
GLuint compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                     std::string_view defines)
    : name_(name) {
    // The version directive must come before any other code, so the defines follow it.
    const std::string prefix = std::string(kVersion) + std::string(defines);
    GLuint vs = compile(GL_VERTEX_SHADER, prefix + std::string(vertex), name_);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, prefix + std::string(fragment), name_);
    } catch (...) {
        // A constructor that throws never runs its destructor, so the finished vertex shader is
        // deleted here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
        // Deleted by hand for the same reason: the destructor will not run after this throw.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + name_ + " does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// Looks a name up in the driver once, then by pointer. A name the program does not use gives -1,
// which is cached too, and glUniform calls silently ignore that location. Passing a reused
// character buffer would return the location of its earlier contents.
GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine
