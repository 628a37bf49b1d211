// A linked GL program from the shader library, with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "frontend/shader_library.h"

namespace frontend {

class ShaderProgram {
public:
    // Null, with the compiler's log in `error`, when compiling or linking fails.
    static std::unique_ptr<ShaderProgram> Create(const ProgramSource& source, ShaderDialect dialect,
                                                 std::string& error, int variant = 0);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not use (GL ignores those calls).
    GLint Location(std::string_view name);

    void Set(std::string_view name, int value) { glUniform1i(Location(name), value); }
    void Set(std::string_view name, float value) { glUniform1f(Location(name), value); }
    void Set(std::string_view name, const engine::Vec2& v) {
        glUniform2f(Location(name), v.x, v.y);
    }
    void Set(std::string_view name, const engine::Vec3& v) {
        glUniform3f(Location(name), v.x, v.y, v.z);
    }
    void Set(std::string_view name, const engine::Vec4& v) {
        glUniform4f(Location(name), v.x, v.y, v.z, v.w);
    }
    void Set(std::string_view name, const engine::Color& c) {
        glUniform4f(Location(name), c.r, c.g, c.b, c.a);
    }
    void Set(std::string_view name, const engine::Mat4& m);

private:
    explicit ShaderProgram(GLuint program) : program_(program) {}
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace frontend
