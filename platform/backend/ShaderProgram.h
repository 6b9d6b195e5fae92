#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "backend/Gl.h"

namespace eng {

// A linked GLSL ES 3.00 program made from files of platform/backend/shaders. Each stage gets
// the version line, the `defines`, and the include files named in `includes` before its own text.
class ShaderProgram {
public:
    struct Description {
        std::string_view vertex;
        std::string_view fragment;
        std::string_view defines;   // "#define X\n" lines
        std::string_view includes;  // space-separated file names, e.g. "frame.glsl noise.glsl"
    };

    // Null, with `error` naming the file and the compiler's message, when it does not build.
    static std::unique_ptr<ShaderProgram> Build(const Description& description, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // The sources exactly as compiled, for checking them with other compilers.
    static std::string StageSource(std::string_view file, std::string_view defines, std::string_view includes,
                                   std::string& error);

private:
    explicit ShaderProgram(GLuint id) : id_(id) {}
    GLuint id_;
};

}  // namespace eng
