// A linked GL shader program with cached uniform locations. Sources are written once for both
// desktop GL 3.3 core and GLES 3.0; the version line is prepended here.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class GlProgram {
public:
    // `defines` are inserted after the version line ("#define TEXTURED\n"); throws std::runtime_error
    // with the driver's log when a stage does not compile or link.
    GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view defines = {});
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() const { glUseProgram(program_); }
    GLint location(const char* uniform);

    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, const glm::vec2& v) { glUniform2fv(location(uniform), 1, &v[0]); }
    void set(const char* uniform, const glm::vec3& v) { glUniform3fv(location(uniform), 1, &v[0]); }
    void set(const char* uniform, const glm::vec4& v) { glUniform4fv(location(uniform), 1, &v[0]); }
    void set(const char* uniform, const glm::mat3& m) { glUniformMatrix3fv(location(uniform), 1, GL_FALSE, &m[0][0]); }
    void set(const char* uniform, const glm::mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint program_ = 0;
    std::string name_;
    std::unordered_map<const char*, GLint> locations_;  // keyed by the literal's address: names are literals
};

}  // namespace engine
