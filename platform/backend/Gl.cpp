/*
 * Drains the GL error queue into the log under the caller's stage name and keeps a running total
 * for the process, which GlErrorTotal reads back.
 */
#include "backend/Gl.h"

#include <cstdio>
#include <string>

#include "core/Log.h"

namespace eng {

namespace {
int total = 0;

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown";
    }
}
}  // namespace

int LogGlErrors(const char* stage) {
    int count = 0;
    // A lost context reports errors for ever; a bounded loop keeps the frame going.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < 8; error = glGetError()) {
        char code[16];
        // Four hex digits match the way the GL headers list their codes, such as 0x0502 for
        // GL_INVALID_OPERATION.
        std::snprintf(code, sizeof code, "0x%04X", error);
        Log::Error(std::string("GL error ") + code + " (" + ErrorName(error) + ") in " + stage + ".");
        ++count;
    }
    // Adds at most eight per call, since errors left in the queue are neither logged nor counted
    // here.
    total += count;
    return count;
}

int GlErrorTotal() { return total; }

}  // namespace eng
