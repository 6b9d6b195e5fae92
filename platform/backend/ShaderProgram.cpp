/*
 * Builds GL programs out of shader text embedded in the executable. StageSource assembles the text
 * of one stage, Start compiles and links both stages without asking for the outcome, and Finish
 * makes the first status query, which is where the driver may have to be waited for. Pending
 * carries the GL names between the two halves and ends in either Finish or Abandon. Its vertex and
 * fragment file names are views, so the caller's text for them must live until Finish has
 * returned.
 */
#include "backend/ShaderProgram.h"

#include <vector>

#include "backend/ShaderSources.h"

namespace eng {

namespace {

// The size test keeps the subtraction from wrapping round on names shorter than the suffix.
bool IsFragment(std::string_view file) { return file.size() > 5 && file.substr(file.size() - 5) == ".frag"; }

// Does not query the compile status, since that would wait for the driver and undo the gain of
// starting many programs at once.
GLuint Compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Empty when the stage compiled, else the error naming its file.
std::string CompileError(GLuint shader, std::string_view file) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. A buffer of at least one zeroed char keeps
    // log.data() a valid string when the driver has no log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return "shader " + std::string(file) + " does not compile: " + log.data();
}

}  // namespace

std::string ShaderProgram::StageSource(std::string_view file, std::string_view defines, std::string_view includes,
                                       std::string& error) {
    // GLSL wants the version directive before everything else, so the defines and includes can
    // only follow it.
    std::string source = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // GLSL ES 3.00 gives sampler2DShadow no default precision; a fragment stage declaring one
    // would otherwise not compile.
    if (IsFragment(file)) source += "precision highp sampler2DShadow;\n";
    source += defines;
    std::size_t start = 0;
    // Splits at spaces: for "a.glsl b.glsl" the names span 0 to 6 and 7 to 13, then start becomes
    // 14 and the loop ends. Doubled spaces give an empty name, which is skipped. Texts are joined
    // in the listed order, so an include can use what an earlier one declares.
    while (start < includes.size()) {
        std::size_t end = includes.find(' ', start);
        if (end == std::string_view::npos) end = includes.size();
        const std::string_view name = includes.substr(start, end - start);
        if (!name.empty()) {
            const std::string_view text = ShaderSource(name);
            if (text.empty()) {
                error = "shader include " + std::string(name) + " is missing";
                return {};
            }
            source += text;
        }
        start = end + 1;
    }
    const std::string_view body = ShaderSource(file);
    if (body.empty()) {
        error = "shader " + std::string(file) + " is missing";
        return {};
    }
    source += body;
    return source;
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const Description& d, std::string& error) {
    Pending pending;
    if (!Start(d, pending, error)) return nullptr;
    return Finish(pending, error);
}

// Both sources are assembled before the first GL object is made, so a false return leaves nothing
// to free.
bool ShaderProgram::Start(const Description& d, Pending& pending, std::string& error) {
    const std::string vertexSource = StageSource(d.vertex, d.defines, d.includes, error);
    if (vertexSource.empty()) return false;
    const std::string fragmentSource = StageSource(d.fragment, d.defines, d.includes, error);
    if (fragmentSource.empty()) return false;
    pending.description = d;
    pending.description.defines = {};  // compiled in already; the caller's text need not outlive this
    pending.vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    pending.fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    pending.program = glCreateProgram();
    glAttachShader(pending.program, pending.vertex);
    glAttachShader(pending.program, pending.fragment);
    // A stage that failed to compile makes the link fail too, so the link status alone tells
    // Finish whether all went well.
    glLinkProgram(pending.program);
    return true;
}

std::unique_ptr<ShaderProgram> ShaderProgram::Finish(Pending& pending, std::string& error) {
    const Description& d = pending.description;
    const GLuint program = pending.program;
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The vertex stage is asked first, and its error hides one in the fragment stage. The link
        // log is read only when both stages compiled.
        error = CompileError(pending.vertex, d.vertex);
        if (error.empty()) error = CompileError(pending.fragment, d.fragment);
        if (error.empty()) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
            glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
            error = "shaders " + std::string(d.vertex) + " and " + std::string(d.fragment) + " do not link: " + log.data();
        }
    }
    // Deleting comes after the logs are read. GL keeps an attached shader until its program goes,
    // so the linked program is unaffected. Zeroing the names means a later Abandon cannot delete
    // them again.
    glDeleteShader(pending.vertex);
    glDeleteShader(pending.fragment);
    pending.vertex = pending.fragment = 0;
    pending.program = 0;
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return nullptr;
    }
    const GLuint frameBlock = glGetUniformBlockIndex(program, "Frame");
    // GLSL ES 3.00 cannot state a block's binding in the shader, so it is set here to point 0. A
    // program without an active Frame block is left alone.
    if (frameBlock != GL_INVALID_INDEX) glUniformBlockBinding(program, frameBlock, 0);
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

void ShaderProgram::Abandon(Pending& pending) {
    if (pending.vertex) glDeleteShader(pending.vertex);
    if (pending.fragment) glDeleteShader(pending.fragment);
    if (pending.program) glDeleteProgram(pending.program);
    // Resetting to zero names makes a second call harmless.
    pending = {};
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(id_); }

}  // namespace eng
