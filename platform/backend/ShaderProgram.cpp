#include "backend/ShaderProgram.h"

#include <vector>

#include "backend/ShaderSources.h"

namespace eng {

namespace {

bool IsFragment(std::string_view file) { return file.size() > 5 && file.substr(file.size() - 5) == ".frag"; }

GLuint Compile(GLenum stage, std::string_view file, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shader " + std::string(file) + " does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string ShaderProgram::StageSource(std::string_view file, std::string_view defines, std::string_view includes,
                                       std::string& error) {
    std::string source = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (IsFragment(file)) source += "precision highp sampler2DShadow;\n";
    source += defines;
    std::size_t start = 0;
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
    const std::string vertexSource = StageSource(d.vertex, d.defines, d.includes, error);
    if (vertexSource.empty()) return nullptr;
    const std::string fragmentSource = StageSource(d.fragment, d.defines, d.includes, error);
    if (fragmentSource.empty()) return nullptr;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, d.vertex, vertexSource, error);
    if (!vertex) return nullptr;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, d.fragment, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = "shaders " + std::string(d.vertex) + " and " + std::string(d.fragment) + " do not link: " + log.data();
        glDeleteProgram(program);
        return nullptr;
    }
    const GLuint frameBlock = glGetUniformBlockIndex(program, "Frame");
    if (frameBlock != GL_INVALID_INDEX) glUniformBlockBinding(program, frameBlock, 0);
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(id_); }

}  // namespace eng
