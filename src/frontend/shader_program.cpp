// Compiling and linking, with the driver's log kept for the error message.
#include "frontend/shader_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace frontend {

namespace {

// GL's log length counts the closing zero and is 0 when there is no log. The buffer holds at least
// one zeroed char, so the result is then an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

// Returns a shader the caller must delete, or 0 with the log in `error` and nothing left to free.
GLuint Compile(GLenum type, const std::string& text, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(const ProgramSource& source,
                                                     ShaderDialect dialect, std::string& error,
                                                     int variant) {
    std::string log;
    const GLuint vertex = Compile(
        GL_VERTEX_SHADER, ComposeShader(source, ShaderStage::VERTEX, dialect, variant), log);
    if (!vertex) {
        error = std::string(source.name) + " vertex shader: " + log;
        return nullptr;
    }
    const GLuint fragment = Compile(
        GL_FRAGMENT_SHADER, ComposeShader(source, ShaderStage::FRAGMENT, dialect, variant), log);
    if (!fragment) {
        // The vertex shader has compiled by now, so this exit has to free it.
        glDeleteShader(vertex);
        error = std::string(source.name) + " fragment shader: " + log;
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program, so the
    // paths below handle the program alone.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string(source.name) + " program: " + text.data();
        glDeleteProgram(program);
        return nullptr;
    }
    auto result = std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
    // glUniform calls write to the program in use, so it must be current before the sampler units
    // are set. It is still current when Create returns.
    result->Use();
    result->Set("uAtlas", texture_unit::GLYPHS);
    result->Set("uPicture", texture_unit::PICTURE);
    result->Set("uShapes", texture_unit::SHAPES);
    return result;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// A result of -1 is cached too, so an absent uniform costs one driver query. A std::string is
// built just for a new name, as GL needs a closing zero.
GLint ShaderProgram::Location(std::string_view name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, std::string(name).c_str());
    locations_.emplace(std::string(name), location);
    return location;
}

void ShaderProgram::Set(std::string_view name, const engine::Mat4& m) {
    // No transpose: glm stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace frontend
