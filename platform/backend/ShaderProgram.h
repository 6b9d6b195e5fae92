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

    // A program asked to compile and link, not yet waited for.
    struct Pending {
        Description description;
        GLuint program = 0;
        GLuint vertex = 0;
        GLuint fragment = 0;
    };

    // Null, with `error` naming the file and the compiler's message, when it does not build.
    static std::unique_ptr<ShaderProgram> Build(const Description& description, std::string& error);
    // Build in two halves: drivers that compile on threads of their own (browsers, most GPUs)
    // work on every program started before the first is finished. Start fails only for a missing
    // file; Finish waits for the driver and reports what did not compile or link.
    static bool Start(const Description& description, Pending& pending, std::string& error);
    static std::unique_ptr<ShaderProgram> Finish(Pending& pending, std::string& error);
    // Frees what a started program holds when it will never be finished.
    static void Abandon(Pending& pending);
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
