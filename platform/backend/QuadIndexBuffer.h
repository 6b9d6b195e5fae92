#pragma once
#include "backend/Gl.h"

namespace eng {

// Indices 0-1-2, 0-2-3 for consecutive four-vertex quads, shared by every quad batch. Grows in
// doublings so a steady frame never reallocates.
class QuadIndexBuffer {
public:
    QuadIndexBuffer();
    QuadIndexBuffer(const QuadIndexBuffer&) = delete;
    QuadIndexBuffer& operator=(const QuadIndexBuffer&) = delete;
    ~QuadIndexBuffer();

    // Makes room for `quads` and binds the buffer to the current vertex array.
    void Bind(int quads);

private:
    GLuint buffer_ = 0;
    int capacity_ = 0;
};

}  // namespace eng
