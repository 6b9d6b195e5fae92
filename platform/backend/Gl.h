#pragma once
// OpenGL ES 3.0, the subset WebGL2 also has.
#include <GLES3/gl3.h>

namespace eng {

// Logs every pending GL error as an error naming `stage`; returns how many there were.
int LogGlErrors(const char* stage);
// Every GL error logged so far in this process.
int GlErrorTotal();

}  // namespace eng
